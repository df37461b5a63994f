// WaveFile: reads a sound file as the asset builder writes it: a PCM WAV file, mono, 16-bit,
// at the device's rate, with the 44-byte header and nothing else. Every header field is checked;
// the first problem gives one error line naming the file.
//
// It does not convert other formats or rates. Any thread may call it.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik::Audio
{
	inline constexpr uint32_t WaveHeaderSize = 44;

	// On success o_samples is a new[] block of o_sampleCount samples (at least one) that the caller
	// deletes with delete[]; on failure it is null and o_sampleCount 0.
	cOutcome LoadWaveFile(const char* i_path, int16_t*& o_samples, uint32_t& o_sampleCount);
	// The same checks on bytes in memory; i_path only names them in the log.
	cOutcome ReadWaveBytes(
		const char* i_path, const uint8_t* i_bytes, uint64_t i_size, int16_t*& o_samples, uint32_t& o_sampleCount);
}
