/*
 * Turns a WAV file, or the same bytes in memory, into a newly allocated array of samples. The file
 * loader reads the bytes and passes them to the in-memory reader, which checks size, then tags,
 * then fields, and copies samples last. That order matters: the size check lets the later ones
 * read fixed header offsets without testing bounds again. There is no shared state, so the work
 * depends on the arguments alone.
 */
#include "WaveFile.h"

#include "Audio.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <cstring>
#include <new>
#include <string>

namespace brenvik::Audio
{
	namespace
	{
		// Starts at the last byte, the most significant, and shifts each earlier one in below it:
		// 0x34 0x12 gives 0x12, then 0x1234. The result doesn't depend on the machine's byte order
		// or on alignment; i_size may be at most 4.
		uint32_t ReadLittleEndian(const uint8_t* const i_bytes, const uint32_t i_size)
		{
			uint32_t value = 0;
			for (uint32_t i = i_size; i-- > 0;)
			{
				value = (value << 8) | i_bytes[i];
			}
			return value;
		}

		struct sTag
		{
			uint32_t offset;
			const char* text;
		};

		struct sField
		{
			uint32_t offset;
			uint32_t size;
			uint32_t expected;
			const char* name;
		};

		cOutcome CheckTags(const char* const i_path, const uint8_t* const i_bytes)
		{
			// The fixed offsets leave no room for extra chunks: a file with one before "data"
			// fails here.
			constexpr sTag tags[] = {{0, "RIFF"}, {8, "WAVE"}, {12, "fmt "}, {36, "data"}};
			for (const sTag& tag : tags)
			{
				if (std::memcmp(i_bytes + tag.offset, tag.text, 4) != 0)
				{
					Log::WriteError("The sound file %s has no \"%s\" at byte %u", i_path, tag.text, tag.offset);
					return Outcomes::InvalidFile;
				}
			}
			return Outcomes::Success;
		}

		cOutcome CheckFields(const char* const i_path, const uint8_t* const i_bytes, const uint32_t i_size)
		{
			// The subtractions can't wrap, because CheckHeader has already refused sizes up to 44.
			// A 46-byte file must state a RIFF size of 38 and a data size of 2, which is one
			// sample.
			const sField fields[] = {
				{4, 4, i_size - 8, "RIFF size"},
				{16, 4, 16, "format block size"},
				{20, 2, 1, "format (1 is PCM)"},
				{22, 2, 1, "channel count"},
				{24, 4, SampleRate, "sample rate"},
				{28, 4, SampleRate * 2, "byte rate"},
				{32, 2, 2, "block alignment"},
				{34, 2, 16, "bits per sample"},
				{40, 4, i_size - WaveHeaderSize, "data size"},
			};
			for (const sField& field : fields)
			{
				const uint32_t value = ReadLittleEndian(i_bytes + field.offset, field.size);
				if (value != field.expected)
				{
					Log::WriteError("The sound file %s has %u as its %s (byte %u), not %u", i_path, value, field.name,
						field.offset, field.expected);
					return Outcomes::InvalidFile;
				}
			}
			return Outcomes::Success;
		}

		cOutcome CheckHeader(const char* const i_path, const uint8_t* const i_bytes, const uint64_t i_size)
		{
			if (i_size <= WaveHeaderSize || i_size > UINT32_MAX)
			{
				Log::WriteError("The sound file %s is %llu bytes, not a %u-byte WAV header and at least one sample",
					i_path, static_cast<unsigned long long>(i_size), WaveHeaderSize);
				return Outcomes::InvalidFile;
			}
			// The header's 44 bytes are even, so an odd total means an odd number of sample bytes.
			if (i_size % 2 != 0)
			{
				Log::WriteError("The sound file %s is %llu bytes, which leaves half a 16-bit sample", i_path,
					static_cast<unsigned long long>(i_size));
				return Outcomes::InvalidFile;
			}
			if (const cOutcome outcome = CheckTags(i_path, i_bytes); !outcome)
			{
				return outcome;
			}
			return CheckFields(i_path, i_bytes, static_cast<uint32_t>(i_size));
		}
	}

	cOutcome ReadWaveBytes(const char* const i_path, const uint8_t* const i_bytes, const uint64_t i_size,
		int16_t*& o_samples, uint32_t& o_sampleCount)
	{
		o_samples = nullptr;
		o_sampleCount = 0;
		if (const cOutcome outcome = CheckHeader(i_path, i_bytes, i_size); !outcome)
		{
			return outcome;
		}
		const auto sampleCount = static_cast<uint32_t>((i_size - WaveHeaderSize) / 2);
		int16_t* const samples = new (std::nothrow) int16_t[sampleCount];
		if (samples == nullptr)
		{
			Log::WriteError("Failed to allocate memory for the sound %s", i_path);
			return Outcomes::OutOfMemory;
		}
		for (uint32_t i = 0; i < sampleCount; ++i)
		{
			// The cast restores the sign: bytes 0xFE 0xFF read as 65534 and become -2.
			samples[i] = static_cast<int16_t>(ReadLittleEndian(i_bytes + WaveHeaderSize + i * 2, 2));
		}
		o_samples = samples;
		o_sampleCount = sampleCount;
		return Outcomes::Success;
	}

	cOutcome LoadWaveFile(const char* const i_path, int16_t*& o_samples, uint32_t& o_sampleCount)
	{
		o_samples = nullptr;
		o_sampleCount = 0;
		sFileContents contents;
		std::string readError;
		if (const cOutcome outcome = Os::ReadWholeFile(i_path, contents, &readError); !outcome)
		{
			Log::WriteError("Failed to load the sound file %s: %s", i_path, readError.c_str());
			return outcome;
		}
		const cOutcome outcome = ReadWaveBytes(i_path, contents.data, contents.size, o_samples, o_sampleCount);
		// The samples are a separate copy, so the file's bytes are freed whether or not the checks
		// passed.
		contents.Free();
		return outcome;
	}
}
