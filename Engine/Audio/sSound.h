// sSound: the samples of one loaded effect, mono 16-bit at the device's rate. Read by the mixer
// on the audio thread; written only while no device plays it.
#pragma once

#include <cstdint>

namespace brenvik::Audio
{
	struct sSound
	{
		const int16_t* samples = nullptr;
		uint32_t sampleCount = 0;
	};
}
