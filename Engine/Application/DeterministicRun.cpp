#include "DeterministicRun.h"

#include "Clock.h"
#include "Gamepad.h"
#include "Keyboard.h"
#include "KeyNames.h"

#include <Platform/AtomicFile.h>
#include <Platform/NearestName.h>
#include <Platform/Os.h>
#include <Platform/QuotedWord.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <charconv>
#include <vector>

namespace brenvik::Application::DeterministicRun
{
	namespace
	{
		// "<game>-replay 1": a replay of one game is refused by another.
		std::string s_header = "brenvik-replay 1";
		// The inputs a replay names: the keys by their usages, then the pad's controls.
		constexpr size_t PadInputBase = Keyboard::KeyCount;
		constexpr size_t PadControlCount = static_cast<size_t>(Application::Gamepad::eControl::Count);
		constexpr size_t InputCount = PadInputBase + PadControlCount;
		constexpr std::array<const char*, PadControlCount> PadInputNames = {
			"GamepadLeft", "GamepadRight", "GamepadUp", "GamepadDown", "GamepadSouth", "GamepadStart", "GamepadBack"};
		using tInputSet = std::bitset<InputCount>;

		bool s_isReplaying = false;
		std::vector<sKeyChange> s_replay;
		uint64_t s_lastStep = 0;
		size_t s_nextChange = 0;

		bool s_isRecording = false;
		std::string s_recordingPath;
		std::vector<sKeyChange> s_recording;
		uint64_t s_recordedSteps = 0;
		// What was down at the last EndSteps; a pass compares with it.
		tInputSet s_recordedInputs;
		// Only what a replay can name is recorded: a key without a name can be bound to nothing.
		tInputSet s_namedInputs;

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

		// The name of an input a replay can name, or nullptr.
		const char* GetInputName(const size_t i_input)
		{
			return i_input < PadInputBase ? Keyboard::GetKeyName(static_cast<Keyboard::eKey>(i_input))
										  : PadInputNames[i_input - PadInputBase];
		}

		bool FindInput(const std::string_view i_name, size_t& o_input)
		{
			Keyboard::eKey key;
			if (Keyboard::FindKey(i_name, key))
			{
				o_input = static_cast<size_t>(key);
				return true;
			}
			for (size_t control = 0; control < PadControlCount; ++control)
			{
				if (i_name == PadInputNames[control])
				{
					o_input = PadInputBase + control;
					return true;
				}
			}
			return false;
		}

		tInputSet FindNamedInputs()
		{
			tInputSet named;
			for (size_t input = 0; input < InputCount; ++input)
			{
				named.set(input, GetInputName(input) != nullptr);
			}
			return named;
		}

		tInputSet ReadInputs()
		{
			Keyboard::tKeyWords keys;
			Keyboard::ReadDownKeys(keys);
			// A word at a time: setting 512 bits one by one costs several times more.
			tInputSet inputs;
			for (size_t word = Keyboard::KeyWordCount; word-- > 0;)
			{
				inputs <<= 64;
				inputs |= tInputSet(keys[word]);
			}
			for (size_t control = 0; control < PadControlCount; ++control)
			{
				inputs[PadInputBase + control] = Gamepad::IsDown(static_cast<Gamepad::eControl>(control));
			}
			return inputs & s_namedInputs;
		}

		void SetInputDown(const size_t i_input, const bool i_isDown)
		{
			if (i_input < PadInputBase)
			{
				Keyboard::SetKeyDown(static_cast<Keyboard::eKey>(i_input), i_isDown);
				return;
			}
			Gamepad::SetDown(static_cast<Gamepad::eControl>(i_input - PadInputBase), i_isDown);
		}

		// The changes that take io_inputs to i_next at i_step.
		void AppendChanges(
			const uint64_t i_step, const tInputSet& i_next, tInputSet& io_inputs, std::vector<sKeyChange>& io_changes)
		{
			const tInputSet changed = i_next ^ io_inputs;
			for (size_t input = 0; input < InputCount && changed.any(); ++input)
			{
				if (changed[input])
				{
					io_changes.push_back({i_step, static_cast<uint16_t>(input), i_next[input]});
				}
			}
			io_inputs = i_next;
		}

		// A word of a name with spaces ("Left Shift") stands in double quotes; else up to a space.
		// A quoted word is a name, never the end mark; "" is no quoted word.
		std::string_view NextNameWord(std::string_view& io_line, bool& o_isQuoted)
		{
			o_isQuoted = false;
			const size_t start = io_line.find_first_not_of(" \t\r");
			if (start != std::string_view::npos && io_line[start] == '"')
			{
				const size_t close = io_line.find('"', start + 1);
				const bool isWordEnd = close != std::string_view::npos && close > start + 1 &&
					(close + 1 == io_line.size() ||
						std::string_view(" \t\r").find(io_line[close + 1]) != std::string_view::npos);
				if (isWordEnd)
				{
					const std::string_view word = io_line.substr(start + 1, close - start - 1);
					io_line.remove_prefix(close + 1);
					o_isQuoted = true;
					return word;
				}
			}
			return NextWord(io_line);
		}

		void AppendNameWord(const char* const i_name, std::string& io_text)
		{
			const bool isQuoted = std::string_view(i_name).find(' ') != std::string_view::npos;
			io_text += isQuoted ? " \"" : " ";
			io_text += i_name;
			io_text += isQuoted ? "\"" : "";
		}

		std::string ToLowerCase(std::string_view i_name)
		{
			std::string lower(i_name);
			std::transform(lower.begin(), lower.end(), lower.begin(),
				[](const unsigned char i_character) { return static_cast<char>(std::tolower(i_character)); });
			return lower;
		}

		// " (did you mean Right?)" for a name near one a replay can name, written as a replay
		// writes it; names are matched in any case, as the parser takes them.
		std::string SuggestInput(const std::string_view i_name)
		{
			std::vector<std::string> names;
			std::vector<std::string> lowerNames;
			for (size_t input = 0; input < InputCount; ++input)
			{
				if (const char* const name = GetInputName(input))
				{
					names.emplace_back(name);
					lowerNames.push_back(ToLowerCase(name));
				}
			}
			const std::string nearest = FindNearestName(ToLowerCase(i_name), lowerNames);
			if (nearest.empty())
			{
				return "";
			}
			const size_t index =
				static_cast<size_t>(std::find(lowerNames.begin(), lowerNames.end(), nearest) - lowerNames.begin());
			std::string text = " (did you mean";
			AppendNameWord(names[index].c_str(), text);
			return text + "?)";
		}

		// One line after the header; false with o_problem for anything else.
		bool ParseLine(std::string_view i_line, std::vector<sKeyChange>& io_changes, tInputSet& io_inputs,
			uint64_t& io_lastStep, bool& io_hasLine, bool& io_hasEnd, std::string& o_problem)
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
			if (step > LastReplayStep)
			{
				o_problem = "step " + std::to_string(step) + " is beyond the last step a replay may have, " +
					std::to_string(LastReplayStep) + " (100 minutes at 60 steps a second)";
				return false;
			}
			// A run may end in the step its keys last changed (Escape pressed to quit), so the end
			// line may share that step; a recording writes exactly that.
			std::string_view rest = i_line;
			const bool isEndLine = NextWord(rest) == "end";
			if (io_hasLine && (isEndLine ? step < io_lastStep : step <= io_lastStep))
			{
				o_problem = "step " + std::to_string(step) + " does not come after step " + std::to_string(io_lastStep);
				return false;
			}
			tInputSet inputs;
			bool isQuoted = false;
			for (std::string_view word = NextNameWord(i_line, isQuoted); !word.empty();
				 word = NextNameWord(i_line, isQuoted))
			{
				if (!isQuoted && word == "end")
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
				size_t input = 0;
				if (!FindInput(word, input))
				{
					o_problem = "there is no key " + QuoteWord(word) + SuggestInput(word);
					return false;
				}
				inputs.set(input);
			}
			AppendChanges(step, inputs, io_inputs, io_changes);
			io_lastStep = step;
			io_hasLine = true;
			return true;
		}
	}

	bool ParseReplay(std::string_view i_text, const char* const i_name, std::string& o_problem)
	{
		std::vector<sKeyChange> changes;
		tInputSet inputs;
		bool hasLine = false;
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
			if (lineNumber == 1 ? line != s_header
								: !ParseLine(line, changes, inputs, lastStep, hasLine, hasEnd, problem))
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
		if (!Os::ReadWholeFileUpTo(i_path, LargestReplayFile, contents, &o_problem))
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
		s_recordedInputs.reset();
	}

	void StartRecording(const char* const i_path)
	{
		s_isRecording = true;
		s_recordingPath = i_path ? i_path : "";
		s_recording.clear();
		// Enough for a long session of play without growing on the loop thread.
		s_recording.reserve(1u << 16);
		s_recordedSteps = 0;
		s_recordedInputs.reset();
		s_namedInputs = FindNamedInputs();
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
		tInputSet inputs;
		for (size_t i = 0; i < i_count; ++i)
		{
			const sKeyChange& change = i_changes[i];
			if (change.input < InputCount)
			{
				inputs.set(change.input, change.isDown);
			}
			if (i + 1 < i_count && i_changes[i + 1].step == change.step)
			{
				continue;
			}
			text += std::to_string(change.step);
			for (size_t input = 0; input < InputCount; ++input)
			{
				if (inputs[input])
				{
					AppendNameWord(GetInputName(input), text);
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
		ReplayThrough(i_stepsDone);
		return i_stepsDone + 1 >= s_lastStep;
	}

	void ReplayThrough(const uint64_t i_step)
	{
		if (!s_isReplaying)
		{
			return;
		}
		for (; s_nextChange < s_replay.size() && s_replay[s_nextChange].step <= i_step; ++s_nextChange)
		{
			SetInputDown(s_replay[s_nextChange].input, s_replay[s_nextChange].isDown);
		}
	}

	void EndSteps(const uint64_t i_stepsDone)
	{
		if (!s_isRecording)
		{
			return;
		}
		s_recordedSteps = i_stepsDone;
		AppendChanges(i_stepsDone, ReadInputs(), s_recordedInputs, s_recording);
	}
}
