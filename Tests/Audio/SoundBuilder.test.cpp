// The asset builder's "sound" kind: each wave is what its source says (length, peak, pitch by
// its zero crossings), read back with the engine's own WAV reader; a source with an unknown key
// or a value out of range is refused with its path.
#include <AssetBuilder/Builders.h>
#include <AssetBuilder/BuildSound.h>
#include <Audio/WaveFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		constexpr double Rate = 48000.0;

		// Takes the whole path of an asset: Lua text to table, table to WAV bytes, bytes back to
		// samples. A table that failed to load never reaches the builder, so o_error then holds
		// the loader's text. When it is the reader that refuses the bytes, the result is false but
		// o_error gets nothing from it.
		bool Build(const std::string& i_source, std::vector<int16_t>& o_samples, std::string& o_error)
		{
			const Assets::cLuaTable source = Assets::cLuaTable::LoadText(i_source, "sound.lua", o_error);
			Assets::cByteWriter bytes;
			if (!source.IsValid() || !Assets::BuildLoadedSource(*Assets::FindBuilder("sound"), source, bytes, o_error))
			{
				return false;
			}
			int16_t* samples = nullptr;
			uint32_t count = 0;
			const cOutcome outcome =
				Audio::ReadWaveBytes("sound.wav", bytes.GetBytes().data(), bytes.GetSize(), samples, count);
			// The reader hands over an array the caller must free with delete[]. After a refusal
			// it is still null with a count of 0, which makes an empty range here and a harmless
			// delete.
			o_samples.assign(samples, samples + count);
			delete[] samples;
			return outcome.Succeeded();
		}

		std::string Source(
			const std::string& i_wave, const double i_start, const double i_end, const std::string& i_extra = "")
		{
			// i_extra is spliced in before the closing brace, so it has to bring its own leading
			// comma. The three times add up to 0.01 + 0.5 + 0.09 = 0.6 s, which the expected
			// lengths and crossing counts rely on.
			return "return { wave = \"" + i_wave + "\", startFrequency = " + std::to_string(i_start) +
				", endFrequency = " + std::to_string(i_end) +
				", attack = 0.01, sustain = 0.5, decay = 0.09, volume = 0.5" + i_extra + " }";
		}

		// Sign changes from negative to non-negative: one per period of a tone.
		size_t CountRisingCrossings(const std::vector<int16_t>& i_samples, const size_t i_begin, const size_t i_end)
		{
			size_t count = 0;
			for (size_t i = i_begin + 1; i < i_end; ++i)
			{
				// Zero counts as non-negative: -5, 0, 5 is one crossing, at the 0, and a start at
				// 0 is none.
				count += i_samples[i - 1] < 0 && i_samples[i] >= 0 ? 1 : 0;
			}
			return count;
		}

		int Peak(const std::vector<int16_t>& i_samples)
		{
			int peak = 0;
			for (const int16_t sample : i_samples)
			{
				// Widened to int, so that -32768 gives 32768, which a 16-bit sample can't hold.
				peak = std::max(peak, std::abs(static_cast<int>(sample)));
			}
			return peak;
		}
	}

	TEST(SoundBuilder, EachWaveHasItsLengthPeakAndPitch)
	{
		for (const char* const wave : {"square", "saw", "sine"})
		{
			SCOPED_TRACE(wave);
			std::vector<int16_t> samples;
			std::string error;
			ASSERT_TRUE(Build(Source(wave, 440.0, 440.0), samples, error)) << error;
			// 0.6 s at 48000 samples a second is 28800 samples.
			EXPECT_EQ(samples.size(), static_cast<size_t>(0.6 * Rate));
			// Half of full scale; the saw and the sine only come near it between samples.
			EXPECT_LE(Peak(samples), 16384);
			EXPECT_GE(Peak(samples), 16200);
			// A square wave has no values between its two levels, so its start at 0 and its end
			// near 0 have to come from the attack and the decay.
			EXPECT_EQ(samples.front(), 0);
			EXPECT_LE(std::abs(samples.back()), 10);
			// 0.6 s at 440 Hz.
			EXPECT_NEAR(static_cast<double>(CountRisingCrossings(samples, 0, samples.size())), 264.0, 2.0);
		}
	}

	TEST(SoundBuilder, ThePitchSlidesFromTheStartFrequencyToTheEnd)
	{
		std::vector<int16_t> samples;
		std::string error;
		ASSERT_TRUE(Build(Source("square", 200.0, 2000.0), samples, error)) << error;
		// A tenth of a second near each end, inside the sustain: near 200 Hz, near 2000 Hz.
		const size_t window = static_cast<size_t>(0.1 * Rate);
		const size_t first = static_cast<size_t>(0.01 * Rate);
		const size_t last = static_cast<size_t>(0.5 * Rate);
		// The pitch rises by 1800 Hz in 0.6 s, 3000 Hz a second. The first window is centred on
		// 0.06 s, where it is 200 + 180 = 380 Hz, so 38 crossings are expected in its tenth of a
		// second.
		EXPECT_NEAR(static_cast<double>(CountRisingCrossings(samples, first, first + window)), 0.1 * 380.0, 5.0);
		// Centred on 0.55 s: 200 + 1650 = 1850 Hz, so 185 crossings. The window ends at 24000 +
		// 4800 = 28800, exactly the sample count; a later or longer one would read past the end.
		EXPECT_NEAR(static_cast<double>(CountRisingCrossings(samples, last, last + window)), 0.1 * 1850.0, 5.0);
	}

	TEST(SoundBuilder, VibratoAndNoiseChangeTheSoundButTheSameSourceBuildsTheSameSamples)
	{
		std::vector<int16_t> plain;
		std::vector<int16_t> vibrato;
		std::vector<int16_t> noise[2];
		std::string error;
		ASSERT_TRUE(Build(Source("sine", 440.0, 440.0), plain, error)) << error;
		ASSERT_TRUE(Build(Source("sine", 440.0, 440.0, ", vibratoDepth = 0.1, vibratoRate = 5"), vibrato, error))
			<< error;
		EXPECT_NE(plain, vibrato);
		// Vibrato swings the pitch around 440 Hz without shifting it, so the count stays near 264,
		// with a wider margin than the steady tone gets.
		EXPECT_NEAR(static_cast<double>(CountRisingCrossings(vibrato, 0, vibrato.size())), 264.0, 10.0);
		for (std::vector<int16_t>& built : noise)
		{
			ASSERT_TRUE(Build(Source("noise", 4000.0, 4000.0), built, error)) << error;
		}
		// Noise has to be repeatable: a seed from the clock, or generator state carried from one
		// build to the next, would fail here.
		EXPECT_EQ(noise[0], noise[1]);
		EXPECT_GT(Peak(noise[0]), 8000);
	}

	TEST(SoundBuilder, ASourceWithAnUnknownKeyOrAValueOutOfRangeIsRefusedWithItsPath)
	{
		// Each source has a single fault, so the error can name only that key. A bare 7 becomes
		// the table's entry [1], and the last source fails because it leaves attack out.
		const struct
		{
			std::string source;
			std::string error;
		} cases[] = {
			{Source("sine", 440, 440, ", pitch = 3"), "sound.lua: pitch: unknown key"},
			{Source("sine", 440, 440, ", 7"), "sound.lua: [1]: unknown key"},
			{Source("triangle", 440, 440),
				"sound.lua: wave: expected \"square\", \"saw\", \"sine\" or \"noise\", got "
				"\"triangle\""},
			{Source("sine", 10, 440), "sound.lua: startFrequency: expected a number from 20"},
			{Source("sine", 440, 440, ", vibratoRate = -1"), "sound.lua: vibratoRate: expected a number from 0"},
			{"return { wave = \"sine\", startFrequency = 440, endFrequency = 440, attack = 0, sustain = 0, decay = "
			 "0, volume = 1 }",
				"sound.lua: attack, sustain and decay add up to 0"},
			{"return { wave = \"sine\", startFrequency = 440, endFrequency = 440, sustain = 1, decay = 0, volume = "
			 "1 }",
				"sound.lua: attack: "},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.source);
			std::vector<int16_t> samples;
			std::string error;
			EXPECT_FALSE(Build(c.source, samples, error));
			// Only the start is compared, so a case can leave out the rest of a message, such as
			// the upper end of a range.
			EXPECT_TRUE(error.starts_with(c.error)) << error;
		}
	}
}
