// The WAV reader: the one form the builder writes is read back sample for sample; every damaged
// header field is refused with a line naming the file and the field; the game's loading of a
// sound goes on without it.
#include <Audio/Audio.h>
#include <Audio/WaveFile.h>
#include <Platform/Log.h>

#include <Support/cAllocationCounter.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/WaveTestFiles.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Both ends of the 16-bit range are included. Five samples are 10 bytes of data, which
		// makes a file of 54 bytes with its 44-byte header; the sizes in the expected lines follow
		// from this count.
		const std::vector<int16_t> Samples = {0, 1000, -1000, 32767, -32768};

		// The log is opened first, so that its opening line is not among the captured ones.
		class WaveFile : public testing::Test
		{
		protected:
			WaveFile() { Log::EnsureOpen(); }
			~WaveFile() override { Log::Close(); }
		};

		// Copies the samples out and frees the reader's array, so a test has nothing to release.
		// The reader leaves the pointer null and the count 0 when it refuses a file, and o_samples
		// then ends up empty whatever it held before.
		cOutcome Read(const std::string& i_bytes, std::vector<int16_t>& o_samples)
		{
			int16_t* samples = nullptr;
			uint32_t count = 0;
			const cOutcome outcome = Audio::ReadWaveBytes(
				"test.wav", reinterpret_cast<const uint8_t*>(i_bytes.data()), i_bytes.size(), samples, count);
			o_samples.assign(samples, samples + count);
			delete[] samples;
			return outcome;
		}

		// Overwrites i_size bytes with i_value, lowest byte first, as WAV stores its numbers:
		// 44100 is 0xAC44, so byte 24 becomes 0x44 and byte 25 0xAC. The string is taken by value,
		// which keeps the caller's valid file intact for the next case. The offset isn't checked,
		// so the field must lie inside the string.
		std::string WithField(std::string i_bytes, const size_t i_offset, const uint32_t i_value, const int i_size)
		{
			for (int i = 0; i < i_size; ++i)
			{
				i_bytes[i_offset + static_cast<size_t>(i)] = static_cast<char>((i_value >> (8 * i)) & 0xFF);
			}
			return i_bytes;
		}
	}

	TEST_F(WaveFile, TheBuildersFormIsReadSampleForSample)
	{
		std::vector<int16_t> read;
		ASSERT_EQ(Read(Testing::MakeWaveFile(Samples), read), Outcomes::Success);
		EXPECT_EQ(read, Samples);
	}

	TEST_F(WaveFile, EachDamagedFieldIsRefusedWithItsLine)
	{
		// The right values named in the lines come from this file: a RIFF size of 54 - 8 = 46, a
		// data size of 5 * 2 = 10 and a byte rate of 48000 * 2 = 96000. Changing the samples
		// changes the first two.
		const std::string valid = Testing::MakeWaveFile(Samples);
		const struct
		{
			std::string bytes;
			std::string line;
		} cases[] = {
			{valid.substr(0, 44),
				"The sound file test.wav is 44 bytes, not a 44-byte WAV header and at least one sample"},
			{valid.substr(0, 20),
				"The sound file test.wav is 20 bytes, not a 44-byte WAV header and at least one sample"},
			{valid + "x", "The sound file test.wav is 55 bytes, which leaves half a 16-bit sample"},
			{WithField(valid, 0, 0x58464952, 4), "The sound file test.wav has no \"RIFF\" at byte 0"},
			{WithField(valid, 8, 0x45564157 + 1, 4), "The sound file test.wav has no \"WAVE\" at byte 8"},
			{WithField(valid, 12, 0x20746D67, 4), "The sound file test.wav has no \"fmt \" at byte 12"},
			{WithField(valid, 36, 0x5453494C, 4), "The sound file test.wav has no \"data\" at byte 36"},
			{WithField(valid, 4, 100, 4), "The sound file test.wav has 100 as its RIFF size (byte 4), not 46"},
			{WithField(valid, 16, 18, 4), "The sound file test.wav has 18 as its format block size (byte 16), not 16"},
			{WithField(valid, 20, 3, 2), "The sound file test.wav has 3 as its format (1 is PCM) (byte 20), not 1"},
			{WithField(valid, 22, 2, 2), "The sound file test.wav has 2 as its channel count (byte 22), not 1"},
			{WithField(valid, 24, 44100, 4),
				"The sound file test.wav has 44100 as its sample rate (byte 24), not 48000"},
			{WithField(valid, 28, 88200, 4), "The sound file test.wav has 88200 as its byte rate (byte 28), not 96000"},
			{WithField(valid, 32, 4, 2), "The sound file test.wav has 4 as its block alignment (byte 32), not 2"},
			{WithField(valid, 34, 8, 2), "The sound file test.wav has 8 as its bits per sample (byte 34), not 16"},
			{WithField(valid, 40, 12, 4), "The sound file test.wav has 12 as its data size (byte 40), not 10"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.line);
			// A new capture for each case, so that the comparison below also fails when a refusal
			// logs a second line.
			const Testing::cLogCapture capture;
			std::vector<int16_t> read;
			EXPECT_EQ(Read(c.bytes, read), Outcomes::InvalidFile);
			EXPECT_TRUE(read.empty());
			EXPECT_EQ(capture.GetLines(), std::vector<std::string>{c.line});
		}
	}

	TEST_F(WaveFile, NoMemoryForTheSamplesIsOutOfMemory)
	{
		const std::string valid = Testing::MakeWaveFile(Samples);
		const Testing::cLogCapture capture;
		std::vector<int16_t> read;
		{
			// The counter lives only in this block, since the checks after it allocate strings of
			// their own. The file's bytes and the capture are made before it, which leaves the
			// sample array as the allocation that fails.
			Testing::cAllocationCounter counter;
			counter.FailNextAllocations(1);
			int16_t* samples = nullptr;
			uint32_t count = 0;
			// Called directly and not through Read, which would hide whether the pointer and the
			// count were left null and 0.
			EXPECT_EQ(Audio::ReadWaveBytes(
						  "test.wav", reinterpret_cast<const uint8_t*>(valid.data()), valid.size(), samples, count),
				Outcomes::OutOfMemory);
			EXPECT_EQ(samples, nullptr);
			EXPECT_EQ(count, 0u);
		}
		EXPECT_EQ(capture.GetLines(), std::vector<std::string>{"Failed to allocate memory for the sound test.wav"});
	}

	TEST_F(WaveFile, AMissingOrDamagedSoundStaysSilentAndAGoodOneLoadsOncePerPath)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("good.wav", Testing::MakeWaveFile(Samples));
		directory.WriteFile("damaged.wav", Testing::MakeWaveFile(Samples).substr(0, 30));
		const Testing::cLogCapture capture;
		Audio::tSoundId missing = 0;
		Audio::tSoundId damaged = 0;
		// These two start as NoSound, so the checks below pass only if the load really stores an
		// id.
		Audio::tSoundId good = Audio::NoSound;
		Audio::tSoundId again = Audio::NoSound;
		EXPECT_EQ(Audio::LoadSound("missing.wav", missing), Outcomes::FileNotFound);
		EXPECT_EQ(Audio::LoadSound("damaged.wav", damaged), Outcomes::InvalidFile);
		EXPECT_EQ(Audio::LoadSound("good.wav", good), Outcomes::Success);
		// The second load of the same path must give back the first id and not a second copy of
		// the sound.
		EXPECT_EQ(Audio::LoadSound("good.wav", again), Outcomes::Success);
		EXPECT_EQ(missing, Audio::NoSound);
		EXPECT_EQ(damaged, Audio::NoSound);
		EXPECT_NE(good, Audio::NoSound);
		EXPECT_EQ(again, good);
		const std::vector<std::string> lines = capture.GetLines();
		// One line for each of the two failures; the two good loads log nothing.
		ASSERT_EQ(lines.size(), 2u);
		// Only the start is compared, because the reason after it is worded by the system.
		EXPECT_TRUE(lines[0].starts_with("Failed to load the sound file missing.wav: ")) << lines[0];
		EXPECT_TRUE(lines[1].starts_with("The sound file damaged.wav is 30 bytes")) << lines[1];
		Audio::Stop();
	}
}
