/*
 * Edits replay text as data: parsing gives a map from a step to the keys held from it on, presses
 * or pauses are inserted, and formatting writes it back. An entry holds until the next, so both
 * edits look up the keys in force and restore them after their press.
 */
#include "ReplayKeys.h"

#include <iterator>
#include <sstream>

namespace brenvik::Testing
{
	namespace
	{
		std::string HeldAt(const sReplayKeys& i_keys, const uint64_t i_step)
		{
			// The entry before the first later one is in force: with entries at 1 and 5, step 3
			// gets entry 1's.
			const auto after = i_keys.keysFrom.upper_bound(i_step);
			return after == i_keys.keysFrom.begin() ? "" : std::prev(after)->second;
		}
	}

	sReplayKeys ParseReplayKeys(const std::string& i_text)
	{
		sReplayKeys keys;
		std::istringstream lines(i_text);
		std::getline(lines, keys.header);
		for (std::string line; std::getline(lines, line);)
		{
			std::istringstream words(line);
			uint64_t step = 0;
			// What the run acts on besides its keys stays with the first line.
			if (line.starts_with("keys ") || line.starts_with("set "))
			{
				keys.header += "\n" + line;
				continue;
			}
			if (line.empty() || line[0] == '#' || !(words >> step))
			{
				continue;
			}
			std::string held;
			// The rest keeps its leading space, which formatting relies on; an empty rest releases
			// every key.
			std::getline(words, held);
			if (held == " end")
			{
				keys.endStep = step;
				continue;
			}
			keys.keysFrom[step] = held;
		}
		return keys;
	}

	std::string FormatReplayKeys(const sReplayKeys& i_keys)
	{
		std::string text = i_keys.header + "\n";
		for (const auto& [step, held] : i_keys.keysFrom)
		{
			text += std::to_string(step) + held + "\n";
		}
		return text + std::to_string(i_keys.endStep) + " end\n";
	}

	void PressKeyAt(sReplayKeys& io_keys, const uint64_t i_step, const std::string& i_key)
	{
		const std::string held = HeldAt(io_keys, i_step);
		io_keys.keysFrom[i_step] = held + " " + i_key;
		// An entry already at the next step stays.
		io_keys.keysFrom.try_emplace(i_step + 1, held);
	}

	void PauseAt(sReplayKeys& io_keys, const uint64_t i_step, const uint64_t i_passes, const std::string& i_key)
	{
		const std::string held = HeldAt(io_keys, i_step);
		std::map<uint64_t, std::string> moved;
		for (const auto& [step, keys] : io_keys.keysFrom)
		{
			// With step 10 and 40 passes, an entry at 12 moves to 52, after the second press at
			// 50.
			moved[step > i_step ? step + i_passes : step] = keys;
		}
		moved[i_step] = held + " " + i_key;
		moved[i_step + 1] = held;
		moved[i_step + i_passes] = held + " " + i_key;
		moved[i_step + i_passes + 1] = held;
		io_keys.keysFrom = moved;
		io_keys.endStep += i_passes;
	}
}
