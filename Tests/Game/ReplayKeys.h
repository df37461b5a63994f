// ReplayKeys: a replay's key lines as a test changes them (a key pressed at a step, a pause
// inserted) before it plays them. Lines keep their keys' text as written; comments are dropped.
// Any thread, one replay per caller.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace brenvik::Testing
{
	struct sReplayKeys
	{
		// The first line and the lines of what the run acts on besides its keys ("set ...", "keys ...").
		std::string header;
		// The keys down from each step on, as the line wrote them (" Right Space"; "" for none).
		std::map<uint64_t, std::string> keysFrom;
		uint64_t endStep = 0;
	};

	// The key lines and end step of replay text.
	sReplayKeys ParseReplayKeys(const std::string& i_text);
	// The replay text of i_keys.
	std::string FormatReplayKeys(const sReplayKeys& i_keys);
	// i_key down after i_step as well, and let go after the step that follows.
	void PressKeyAt(sReplayKeys& io_keys, uint64_t i_step, const std::string& i_key);
	// i_key (P) pressed after i_step and again i_passes later, the keys held through the pause; every later line
	// and the end come i_passes later. The steps after i_step up to i_step + i_passes + 1 must hold no line.
	void PauseAt(sReplayKeys& io_keys, uint64_t i_step, uint64_t i_passes, const std::string& i_key = "P");
}
