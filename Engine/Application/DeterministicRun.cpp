#include "DeterministicRun.h"

#include "Clock.h"
#include "Keyboard.h"

#include <Platform/AtomicFile.h>
#include <Platform/Os.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace brenvik::Application::DeterministicRun
{
	namespace
	{
		// "<game>-replay 1": a replay of one game is refused by another.
		std::string s_header = "brenvik-replay 1";
		// One bit a key in a sKeyChange.
		static_assert(static_cast<size_t>(Keyboard::eKey::Count) <= 16);
		constexpr std::array<std::string_view, static_cast<size_t>(Keyboard::eKey::Count)> KeyNames = {
			"Escape", "Space", "Left", "Right", "A", "D", "R", "M", "P", "G"};

		bool s_isReplaying = false;
		std::vector<sKeyChange> s_replay;
		uint64_t s_lastStep = 0;
		size_t s_nextChange = 0;

		bool s_isRecording = false;
		std::string s_recordingPath;
		std::vector<sKeyChange> s_recording;
		uint64_t s_recordedSteps = 0;

		// The virtual clock: it stands still until the loop knows its step, then every reading
		// (one per pass) is one step later than the one before.
		uint64_t s_virtualTicksPerRead = 0;
		uint64_t s_virtualCounter = 0;

		bool QueryVirtualFrequency(uint64_t& o_ticksPerSecond)
		{
			return Clock::GetSystemSource().queryFrequency(o_ticksPerSecond);
		}

		uint64_t ReadVirtualCounter()
		{
			s_virtualCounter += s_virtualTicksPerRead;
			return s_virtualCounter;
		}

		constexpr Clock::sSource s_virtualSource{&QueryVirtualFrequency, &ReadVirtualCounter};

		std::string_view NextWord(std::string_view& io_line)
		{
			const size_t start = io_line.find_first_not_of(" \t\r");
			if (start == std::string_view::npos)
			{
				io_line = {};
				return {};
			}
			io_line.remove_prefix(start);
			const size_t end = std::min(io_line.find_first_of(" \t\r"), io_line.size());
			const std::string_view word = io_line.substr(0, end);
			io_line.remove_prefix(end);
			return word;
		}

		// A word of the file as a message may show it: in double quotes, at most QuotedWordLength
		// bytes of it, with every byte that is not printable ASCII (escape sequences, NUL) and the
		// quote and backslash themselves escaped, so that a line stays short and says what it meant.
		constexpr size_t QuotedWordLength = 40;

		std::string QuoteWord(const std::string_view i_word)
		{
			std::string quoted = "\"";
			for (const char character : i_word.substr(0, QuotedWordLength))
			{
				const unsigned char byte = static_cast<unsigned char>(character);
				if (byte == '"' || byte == '\\')
				{
					quoted += '\\';
					quoted += character;
				}
				else if (byte >= 0x20 && byte < 0x7F)
				{
					quoted += character;
				}
				else
				{
					char escaped[5];
					std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
					quoted += escaped;
				}
			}
			quoted += '"';
			if (i_word.size() > QuotedWordLength)
			{
				quoted += "... (" + std::to_string(i_word.size()) + " bytes)";
			}
			return quoted;
		}

		bool FindKey(const std::string_view i_name, uint16_t& io_downKeys)
		{
			for (size_t key = 0; key < KeyNames.size(); ++key)
			{
				if (KeyNames[key] == i_name)
				{
					io_downKeys |= static_cast<uint16_t>(1u << key);
					return true;
				}
			}
			return false;
		}

		uint16_t ReadDownKeys()
		{
			uint16_t downKeys = 0;
			for (size_t key = 0; key < KeyNames.size(); ++key)
			{
				if (Keyboard::IsDown(static_cast<Keyboard::eKey>(key)))
				{
					downKeys |= static_cast<uint16_t>(1u << key);
				}
			}
			return downKeys;
		}

		void SetDownKeys(const uint16_t i_downKeys)
		{
			for (size_t key = 0; key < KeyNames.size(); ++key)
			{
				Keyboard::SetKeyDown(static_cast<Keyboard::eKey>(key), (i_downKeys & (1u << key)) != 0);
			}
		}

		// One line after the header; false with o_problem for anything else.
		bool ParseLine(std::string_view i_line, std::vector<sKeyChange>& io_changes, bool& io_hasEnd,
			uint64_t& io_lastStep, std::string& o_problem)
		{
			const std::string_view stepWord = NextWord(i_line);
			if (stepWord.empty() || stepWord.front() == '#')
			{
				return true;
			}
			if (io_hasEnd)
			{
				o_problem = "nothing may follow the end line";
				return false;
			}
			uint64_t step = 0;
			const auto [last, error] = std::from_chars(stepWord.data(), stepWord.data() + stepWord.size(), step);
			if (error != std::errc() || last != stepWord.data() + stepWord.size() || step == 0)
			{
				o_problem = "a line must start with a step number of at least 1, not " + QuoteWord(stepWord);
				return false;
			}
			// A run may end in the step its keys last changed (Escape pressed to quit), so the end
			// line may share that step; a recording writes exactly that.
			std::string_view rest = i_line;
			const bool isEndLine = NextWord(rest) == "end";
			if (!io_changes.empty() && (isEndLine ? step < io_changes.back().step : step <= io_changes.back().step))
			{
				o_problem = "step " + std::to_string(step) + " does not come after step " +
					std::to_string(io_changes.back().step);
				return false;
			}
			uint16_t downKeys = 0;
			for (std::string_view word = NextWord(i_line); !word.empty(); word = NextWord(i_line))
			{
				if (word == "end")
				{
					if (!NextWord(i_line).empty())
					{
						o_problem = "the end line names nothing after \"end\"";
						return false;
					}
					io_hasEnd = true;
					io_lastStep = step;
					return true;
				}
				if (!FindKey(word, downKeys))
				{
					o_problem = "there is no key " + QuoteWord(word);
					return false;
				}
			}
			io_changes.push_back({step, downKeys});
			return true;
		}
	}

	bool ParseReplay(std::string_view i_text, const char* const i_name, std::string& o_problem)
	{
		std::vector<sKeyChange> changes;
		bool hasEnd = false;
		uint64_t lastStep = 0;
		size_t lineNumber = 0;
		while (!i_text.empty() || lineNumber == 0)
		{
			const size_t end = std::min(i_text.find('\n'), i_text.size());
			std::string_view line = i_text.substr(0, end);
			i_text.remove_prefix(std::min(end + 1, i_text.size()));
			++lineNumber;
			if (!line.empty() && line.back() == '\r')
			{
				line.remove_suffix(1);
			}
			std::string problem;
			if (lineNumber == 1 ? line != s_header : !ParseLine(line, changes, hasEnd, lastStep, problem))
			{
				o_problem = std::string(i_name) + ":" + std::to_string(lineNumber) + ": " +
					(lineNumber == 1 ? "a replay starts with the line \"" + s_header + "\"" : problem);
				return false;
			}
		}
		if (!hasEnd)
		{
			o_problem = std::string(i_name) + ": the replay has no end line (\"<step> end\")";
			return false;
		}
		s_replay = std::move(changes);
		s_lastStep = lastStep;
		s_nextChange = 0;
		s_isReplaying = true;
		s_virtualTicksPerRead = 0;
		s_virtualCounter = 0;
		Clock::SetSource(&s_virtualSource);
		return true;
	}

	void SetGameName(const std::string_view i_name)
	{
		s_header = std::string(i_name) + "-replay 1";
	}

	bool LoadReplay(const char* const i_path, std::string& o_problem)
	{
		sFileContents contents;
		if (!Os::ReadWholeFile(i_path, contents, &o_problem))
		{
			return false;
		}
		const bool parsed = ParseReplay(
			std::string_view(reinterpret_cast<const char*>(contents.data), contents.size), i_path, o_problem);
		contents.Free();
		return parsed;
	}

	bool IsReplaying()
	{
		return s_isReplaying;
	}

	void Reset()
	{
		if (s_isReplaying)
		{
			Clock::SetSource(nullptr);
		}
		s_isReplaying = false;
		s_replay.clear();
		s_isRecording = false;
		s_recording.clear();
		s_recordedSteps = 0;
	}

	void StartRecording(const char* const i_path)
	{
		s_isRecording = true;
		s_recordingPath = i_path ? i_path : "";
		s_recording.clear();
		// Enough for a long session of play without growing on the loop thread.
		s_recording.reserve(1u << 16);
		s_recordedSteps = 0;
	}

	bool IsRecording()
	{
		return s_isRecording;
	}

	const sKeyChange* GetRecordedChanges(size_t& o_count)
	{
		o_count = s_recording.size();
		return s_recording.data();
	}

	std::string FormatRecording()
	{
		return FormatReplay(s_recording.data(), s_recording.size(), std::max<uint64_t>(s_recordedSteps, 1));
	}

	std::string FormatReplay(const sKeyChange* const i_changes, const size_t i_count, const uint64_t i_lastStep)
	{
		std::string text = s_header + "\n";
		for (size_t i = 0; i < i_count; ++i)
		{
			const sKeyChange& change = i_changes[i];
			text += std::to_string(change.step);
			for (size_t key = 0; key < KeyNames.size(); ++key)
			{
				if ((change.downKeys & (1u << key)) != 0)
				{
					text += ' ';
					text += KeyNames[key];
				}
			}
			text += '\n';
		}
		text += std::to_string(i_lastStep) + " end\n";
		return text;
	}

	bool WriteRecording(std::string& o_problem)
	{
		if (!s_isRecording || s_recordingPath.empty())
		{
			return true;
		}
		const std::string text = FormatRecording();
		return AtomicFile::Write(s_recordingPath.c_str(), text.data(), text.size(), &o_problem).Succeeded();
	}

	void BeginLoop(const float i_stepPeriod)
	{
		if (!s_isReplaying)
		{
			return;
		}
		const uint64_t ticksPerSecond = Clock::s_ticksPerSecond;
		// The loop's own rounding of a step to ticks, so that each pass counts exactly one.
		s_virtualTicksPerRead =
			static_cast<uint64_t>(static_cast<double>(i_stepPeriod) * static_cast<double>(ticksPerSecond) + 0.5);
	}

	bool BeginPass(const uint64_t i_stepsDone)
	{
		if (!s_isReplaying)
		{
			return false;
		}
		const uint64_t stepToCome = i_stepsDone + 1;
		if (s_nextChange < s_replay.size() && s_replay[s_nextChange].step <= stepToCome)
		{
			SetDownKeys(s_replay[s_nextChange].downKeys);
			++s_nextChange;
		}
		return stepToCome >= s_lastStep;
	}

	void EndSteps(const uint64_t i_stepsDone)
	{
		if (!s_isRecording)
		{
			return;
		}
		s_recordedSteps = i_stepsDone;
		const uint16_t downKeys = ReadDownKeys();
		const uint16_t previous = s_recording.empty() ? 0 : s_recording.back().downKeys;
		if (downKeys != previous || (s_recording.empty() && downKeys != 0))
		{
			s_recording.push_back({i_stepsDone, downKeys});
		}
	}
}
