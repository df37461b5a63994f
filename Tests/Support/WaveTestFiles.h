// The WAV bytes the audio tests load: a valid file with given samples, in the one form the
// engine's reader takes. Test thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	inline void AppendLittleEndian(std::string& io_bytes, const uint32_t i_value, const int i_size)
	{
		for (int i = 0; i < i_size; ++i)
		{
			io_bytes.push_back(static_cast<char>((i_value >> (8 * i)) & 0xFF));
		}
	}

	inline std::string MakeWaveFile(const std::vector<int16_t>& i_samples)
	{
		const auto dataBytes = static_cast<uint32_t>(i_samples.size() * 2);
		std::string bytes = "RIFF";
		AppendLittleEndian(bytes, 36 + dataBytes, 4);
		bytes += "WAVEfmt ";
		AppendLittleEndian(bytes, 16, 4);
		AppendLittleEndian(bytes, 1, 2);
		AppendLittleEndian(bytes, 1, 2);
		AppendLittleEndian(bytes, 48000, 4);
		AppendLittleEndian(bytes, 96000, 4);
		AppendLittleEndian(bytes, 2, 2);
		AppendLittleEndian(bytes, 16, 2);
		bytes += "data";
		AppendLittleEndian(bytes, dataBytes, 4);
		for (const int16_t sample : i_samples)
		{
			AppendLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
		}
		return bytes;
	}
}
