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
#include <map>
#include <vector>

namespace brenvik::Application::DeterministicRun
{
	namespace
	{
		// "<game>-replay <version>": a replay of one game is refused by another.
		std::string s_gameName = "brenvik";
		// Version 1 carries only the keys; version 2 also what the run acted on (bindings,
		// settings) and the presses let go before a step.
		constexpr int LatestVersion = 2;
		// The inputs a replay names: the keys by their usages, then the pad's controls.
		constexpr size_t PadInputBase = Keyboard::KeyCount;
		constexpr size_t PadControlCount = static_cast<size_t>(Application::Gamepad::eControl::Count);
		constexpr size_t InputCount = PadInputBase + PadControlCount;
		constexpr std::array<const char*, PadControlCount> PadInputNames = {"GamepadLeft", "GamepadRight", "GamepadUp",
			"GamepadDown", "GamepadSouth", "GamepadStart", "GamepadBack", "GamepadEast"};
		using tInputSet = std::bitset<InputCount>;

		bool s_isReplaying = false;
		// Whether the replay says what the run acted on, or leaves that to this machine (version 1).
		bool s_isReplayPinning = false;
		std::map<std::string, std::vector<Keyboard::eKey>, std::less<>> s_replayKeys;
		std::map<std::string, std::string, std::less<>> s_replayValues;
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
		uint64_t s_stepNumber = 0;
		// The press counts at the last EndSteps, and the keyboard's sum of them, which spares a
		// look at every key in the many steps without a press.
		std::array<uint32_t, InputCount> s_recordedPressCounts{};
		uint32_t s_recordedKeyPresses = 0;

		// What the run acts on beyond its keys, as a version 2 replay's lines after the first:
		// "keys <action> <key>..." and "set <name> <value>", in the order they were first pinned.
		std::vector<std::pair<std::string, std::string>> s_pins;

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

		std::string MakeHeader(const int i_version)
		{
			return s_gameName + "-replay " + std::to_string(i_version);
		}

		void SetPin(std::string i_key, std::string i_line)
		{
			for (auto& pin : s_pins)
			{
				if (pin.first == i_key)
				{
					pin.second = std::move(i_line);
					return;
				}
			}
			s_pins.emplace_back(std::move(i_key), std::move(i_line));
		}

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

		// The changes that take io_inputs to i_next at i_step; each of i_taps then goes the other
		// way and back, a press that its state alone does not show.
		void AppendChanges(const uint64_t i_step, const tInputSet& i_next, const tInputSet& i_taps,
			tInputSet& io_inputs, std::vector<sKeyChange>& io_changes)
		{
			const tInputSet changed = i_next ^ io_inputs;
			for (size_t input = 0; input < InputCount && (changed.any() || i_taps.any()); ++input)
			{
				if (changed[input])
				{
					io_changes.push_back({i_step, static_cast<uint16_t>(input), i_next[input]});
				}
				if (i_taps[input])
				{
					io_changes.push_back({i_step, static_cast<uint16_t>(input), !i_next[input]});
					io_changes.push_back({i_step, static_cast<uint16_t>(input), i_next[input]});
				}
			}
			io_inputs = i_next;
		}

		uint32_t GetPressCount(const size_t i_input)
		{
			return i_input < PadInputBase
				? Keyboard::GetPressCount(static_cast<Keyboard::eKey>(i_input))
				: Gamepad::GetPressCount(static_cast<Gamepad::eControl>(i_input - PadInputBase));
		}

		// The named inputs pressed since the last call that their states in i_inputs, against
		// s_recordedInputs, do not show: let go again, or let go and pressed anew.
		tInputSet ReadTaps(const tInputSet& i_inputs)
		{
			tInputSet taps;
			const uint32_t keyPresses = Keyboard::GetTotalPressCount();
			const bool hasKeyPresses = keyPresses != s_recordedKeyPresses;
			s_recordedKeyPresses = keyPresses;
			for (size_t input = hasKeyPresses ? 0 : PadInputBase; input < InputCount; ++input)
			{
				const uint32_t count = GetPressCount(input);
				const uint32_t shown = i_inputs[input] && !s_recordedInputs[input] ? 1 : 0;
				taps[input] = s_namedInputs[input] && count - s_recordedPressCounts[input] > shown;
				s_recordedPressCounts[input] = count;
			}
			return taps;
		}

		void StartPressCounts()
		{
			s_recordedKeyPresses = Keyboard::GetTotalPressCount();
			for (size_t input = 0; input < InputCount; ++input)
			{
				s_recordedPressCounts[input] = GetPressCount(input);
			}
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

		// NextNameWord, and in a version 2 replay a press mark before the name ("+Space",
		// "+\"Left Shift\""): pressed since the line before and let go again, or pressed anew while held.
		std::string_view NextInputWord(
			std::string_view& io_line, const bool i_allowsTaps, bool& o_isQuoted, bool& o_isTap)
		{
			const size_t start = io_line.find_first_not_of(" \t\r");
			o_isTap = i_allowsTaps && start != std::string_view::npos && start + 1 < io_line.size() &&
				io_line[start] == '+' && std::string_view(" \t\r").find(io_line[start + 1]) == std::string_view::npos;
			if (o_isTap)
			{
				io_line.remove_prefix(start + 1);
			}
			return NextNameWord(io_line, o_isQuoted);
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

		// A replay being read, line by line.
		struct sParse
		{
			int version = 1;
			std::vector<sKeyChange> changes;
			tInputSet inputs;
			uint64_t lastStep = 0;
			bool hasLine = false;
			bool hasEnd = false;
			std::map<std::string, std::vector<Keyboard::eKey>, std::less<>> keys;
			std::map<std::string, std::string, std::less<>> values;
		};

		// "keys <action> <key>..." or "set <name> <value>", before the first step; i_kind is the
		// first word. False with o_problem for a line that is neither.
		bool ParsePinLine(
			const std::string_view i_kind, std::string_view i_line, sParse& io_parse, std::string& o_problem)
		{
			const std::string name(NextWord(i_line));
			if (name.empty())
			{
				o_problem = "a \"" + std::string(i_kind) + "\" line names what it sets";
				return false;
			}
			if (i_kind == "set")
			{
				const std::string_view value = NextWord(i_line);
				if (value.empty() || !NextWord(i_line).empty())
				{
					o_problem = "a \"set\" line gives one value to " + QuoteWord(name);
					return false;
				}
				io_parse.values[name] = std::string(value);
				return true;
			}
			std::vector<Keyboard::eKey>& keys = io_parse.keys[name];
			keys.clear();
			bool isQuoted = false;
			for (std::string_view word = NextNameWord(i_line, isQuoted); !word.empty();
				 word = NextNameWord(i_line, isQuoted))
			{
				Keyboard::eKey key;
				if (!Keyboard::FindKey(word, key))
				{
					o_problem = "there is no key " + QuoteWord(word) + " to bind to " + QuoteWord(name);
					return false;
				}
				keys.push_back(key);
			}
			return true;
		}

		// One line after the header; false with o_problem for anything else.
		bool ParseLine(std::string_view i_line, sParse& io_parse, std::string& o_problem)
		{
			const std::string_view stepWord = NextWord(i_line);
			if (stepWord.empty() || stepWord.front() == '#')
			{
				return true;
			}
			if (io_parse.hasEnd)
			{
				o_problem = "nothing may follow the end line";
				return false;
			}
			if (io_parse.version >= 2 && !io_parse.hasLine && (stepWord == "keys" || stepWord == "set"))
			{
				return ParsePinLine(stepWord, i_line, io_parse, o_problem);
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
					std::to_string(LastReplayStep) + " (24 hours at 60 steps a second)";
				return false;
			}
			// A run may end in the step its keys last changed (Escape pressed to quit), so the end
			// line may share that step; a recording writes exactly that.
			std::string_view rest = i_line;
			const bool isEndLine = NextWord(rest) == "end";
			if (io_parse.hasLine && (isEndLine ? step < io_parse.lastStep : step <= io_parse.lastStep))
			{
				o_problem =
					"step " + std::to_string(step) + " does not come after step " + std::to_string(io_parse.lastStep);
				return false;
			}
			tInputSet inputs;
			tInputSet taps;
			const bool allowsTaps = io_parse.version >= 2;
			bool isQuoted = false;
			bool isTap = false;
			for (std::string_view word = NextInputWord(i_line, allowsTaps, isQuoted, isTap); !word.empty();
				 word = NextInputWord(i_line, allowsTaps, isQuoted, isTap))
			{
				if (!isQuoted && !isTap && word == "end")
				{
					if (!NextWord(i_line).empty())
					{
						o_problem = "the end line names nothing after \"end\"";
						return false;
					}
					io_parse.hasEnd = true;
					io_parse.lastStep = step;
					return true;
				}
				size_t input = 0;
				if (!FindInput(word, input))
				{
					o_problem = "there is no key " + QuoteWord(word) + SuggestInput(word);
					return false;
				}
				(isTap ? taps : inputs).set(input);
			}
			AppendChanges(step, inputs, taps, io_parse.inputs, io_parse.changes);
			io_parse.lastStep = step;
			io_parse.hasLine = true;
			return true;
		}

		// The version the first line gives, or 0 when it is no replay header of this game.
		int ParseHeader(const std::string_view i_line)
		{
			for (int version = 1; version <= LatestVersion; ++version)
			{
				if (i_line == MakeHeader(version))
				{
					return version;
				}
			}
			return 0;
		}
	}

	bool ParseReplay(std::string_view i_text, const char* const i_name, std::string& o_problem)
	{
		sParse parse;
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
			if (lineNumber == 1)
			{
				parse.version = ParseHeader(line);
			}
			if (lineNumber == 1 ? parse.version == 0 : !ParseLine(line, parse, problem))
			{
				o_problem = std::string(i_name) + ":" + std::to_string(lineNumber) + ": " +
					(lineNumber == 1 ? "a replay starts with the line \"" + MakeHeader(1) + "\"" : problem);
				return false;
			}
		}
		if (!parse.hasEnd)
		{
			o_problem = std::string(i_name) + ": the replay has no end line (\"<step> end\")";
			return false;
		}
		s_replay = std::move(parse.changes);
		s_isReplayPinning = parse.version >= 2;
		s_replayKeys = std::move(parse.keys);
		s_replayValues = std::move(parse.values);
		s_lastStep = parse.lastStep;
		s_nextChange = 0;
		s_isReplaying = true;
		s_virtualTicksPerRead = 0;
		s_virtualCounter = 0;
		Clock::SetSource(&s_virtualSource);
		return true;
	}

	void SetGameName(const std::string_view i_name)
	{
		s_gameName = std::string(i_name);
	}

	void PinKeys(const std::string_view i_action, const std::vector<Keyboard::eKey>& i_defaults,
		std::vector<Keyboard::eKey>& io_keys)
	{
		if (s_isReplaying && s_isReplayPinning)
		{
			const auto found = s_replayKeys.find(i_action);
			io_keys = found != s_replayKeys.end() ? found->second : i_defaults;
		}
		std::string line = "keys " + std::string(i_action);
		for (const Keyboard::eKey key : io_keys)
		{
			AppendNameWord(Keyboard::GetKeyName(key), line);
		}
		SetPin("keys " + std::string(i_action), std::move(line));
	}

	bool PinBool(const std::string_view i_name, const bool i_value, const bool i_default)
	{
		bool value = i_value;
		if (s_isReplaying && s_isReplayPinning)
		{
			const auto found = s_replayValues.find(i_name);
			value = found != s_replayValues.end() ? found->second == "true" : i_default;
		}
		SetPin("set " + std::string(i_name), "set " + std::string(i_name) + (value ? " true" : " false"));
		return value;
	}

	bool PinLaterBool(const std::string_view i_name, const bool i_value, const bool i_before)
	{
		return PinBool(i_name, IsReplayingKeysOnly() ? i_before : i_value, i_before);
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

	bool IsReplayingKeysOnly()
	{
		return s_isReplaying && !s_isReplayPinning;
	}

	void Reset()
	{
		if (s_isReplaying)
		{
			Clock::SetSource(nullptr);
		}
		s_isReplaying = false;
		s_isReplayPinning = false;
		s_replayKeys.clear();
		s_replayValues.clear();
		s_replay.clear();
		s_pins.clear();
		s_isRecording = false;
		s_recording.clear();
		s_recordedSteps = 0;
		s_recordedInputs.reset();
		s_stepNumber = 0;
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
		StartPressCounts();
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
		std::string text = MakeHeader(LatestVersion) + "\n";
		for (const auto& pin : s_pins)
		{
			text += pin.second + "\n";
		}
		tInputSet inputs;
		// Within the step: the inputs changed once, and those changed again (a press between steps).
		tInputSet changed;
		tInputSet taps;
		for (size_t i = 0; i < i_count; ++i)
		{
			const sKeyChange& change = i_changes[i];
			if (change.input < InputCount)
			{
				inputs.set(change.input, change.isDown);
				taps[change.input] = taps[change.input] || changed[change.input];
				changed.set(change.input);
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
			for (size_t input = 0; input < InputCount && taps.any(); ++input)
			{
				if (taps[input])
				{
					std::string word;
					AppendNameWord(GetInputName(input), word);
					text += " +" + word.substr(1);
				}
			}
			text += '\n';
			changed.reset();
			taps.reset();
		}
		text += std::to_string(i_lastStep) + " end\n";
		return text;
	}

	std::string FormatReplayFrom(const sKeyChange* const i_changes, const size_t i_count, const uint64_t i_firstStep,
		const uint64_t i_lastStep, const uint16_t i_press)
	{
		const uint64_t offset = i_firstStep - 1;
		size_t next = 0;
		tInputSet down;
		for (; next < i_count && i_changes[next].step < i_firstStep; ++next)
		{
			if (i_changes[next].input < InputCount)
			{
				down.set(i_changes[next].input, i_changes[next].isDown);
			}
		}
		std::vector<sKeyChange> cut;
		cut.reserve(i_count - next + InputCount + 2);
		// The first step starts with everything up: an input down before it goes down there instead, and its first
		// change there, which lets it go, is left out.
		tInputSet isLetGoDue = down;
		for (; next < i_count && i_changes[next].step == i_firstStep; ++next)
		{
			const sKeyChange& change = i_changes[next];
			if (change.input < InputCount && isLetGoDue[change.input])
			{
				isLetGoDue.reset(change.input);
				continue;
			}
			cut.push_back({1, change.input, change.isDown});
		}
		for (size_t input = 0; input < InputCount; ++input)
		{
			if (isLetGoDue[input])
			{
				cut.push_back({1, static_cast<uint16_t>(input), true});
			}
		}
		// Let go and pressed anew when it is down already: a press either way.
		const bool isPressDown = i_press < InputCount && isLetGoDue[i_press];
		cut.push_back({1, i_press, !isPressDown});
		cut.push_back({1, i_press, isPressDown});
		for (; next < i_count && i_changes[next].step <= i_lastStep; ++next)
		{
			cut.push_back({i_changes[next].step - offset, i_changes[next].input, i_changes[next].isDown});
		}
		return FormatReplay(cut.data(), cut.size(), i_lastStep - offset);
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
		const tInputSet inputs = ReadInputs();
		const tInputSet taps = ReadTaps(inputs);
		AppendChanges(i_stepsDone, inputs, taps, s_recordedInputs, s_recording);
	}

	void BeginStep(const uint64_t i_step)
	{
		s_stepNumber = i_step;
	}

	uint64_t GetStepNumber()
	{
		return s_stepNumber;
	}
}
