// AudioDevice: the platform half of Audio, the one output stream. SDL audio on Linux, XAudio2 on
// Windows. Open and Close on one thread, the one Audio keeps for the device; the mix function runs
// on the platform's own audio thread.
#pragma once

#include <cstdint>
#include <string>

namespace brenvik::Audio::Device
{
	// Fills a buffer of i_frameCount stereo frames of 16-bit samples, left then right; must not
	// allocate, lock or log.
	using tMix = void (*)(int16_t* o_frames, uint32_t i_frameCount);

	// Opens the default output at SampleRate, stereo, 16-bit, and starts calling i_mix. False, with
	// the reason in o_problem, when there is no device to open.
	bool Open(tMix i_mix, std::string& o_description, std::string& o_problem);
	// Stops the calls to the mix function, then releases the device (nothing when none is open)
	// and what the platform keeps for the calling thread, the one that called Open.
	void Close();
}
