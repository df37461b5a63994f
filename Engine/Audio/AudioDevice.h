// AudioDevice: the platform half of Audio, the one output stream. SDL audio on Linux, XAudio2 on
// Windows. Open and Close on one thread, the one Audio keeps for the device; the mix function runs
// on the platform's own audio thread.
#pragma once

#include <cstdint>
#include <string>

namespace brenvik::Audio::Device
{
	// Fills a buffer of mono 16-bit samples; must not allocate, lock or log.
	using tMix = void (*)(int16_t* o_samples, uint32_t i_count);

	// Opens the default output at SampleRate, mono, 16-bit, and starts calling i_mix. False, with
	// the reason in o_problem, when there is no device to open.
	bool Open(tMix i_mix, std::string& o_description, std::string& o_problem);
	// Stops the calls to the mix function, then releases the device (nothing when none is open)
	// and what the platform keeps for the calling thread, the one that called Open.
	void Close();
}
