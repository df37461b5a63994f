/*
 * Turns a table of a few numbers into a complete WAV file in memory. BuildSound has ReadSource
 * check the table into an sSoundSource, SynthesizeSound renders that into 16-bit samples, and the
 * header's sizes follow from the number of samples. Problems are recorded on the table and copied
 * to o_error at the end. The ranges are checked only while reading, so code that calls
 * SynthesizeSound directly must keep to them itself.
 */
#include "BuildSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenvik::Assets
{
	namespace
	{
		constexpr uint32_t SampleRate = 48000;
		constexpr double LowestFrequency = 20.0;
		constexpr double HighestFrequency = 20000.0;
		constexpr double LongestPhase = 5.0;
		constexpr double LongestSound = 10.0;
		constexpr double FastestVibrato = 100.0;

		struct sWaveName
		{
			const char* name;
			sSoundSource::eWave wave;
		};
		constexpr sWaveName WaveNames[] = {{"square", sSoundSource::eWave::Square}, {"saw", sSoundSource::eWave::Saw},
			{"sine", sSoundSource::eWave::Sine}, {"noise", sSoundSource::eWave::Noise}};

		// A number in [i_minimum, i_maximum]; with i_isOptional a missing one is i_default.
		double ReadNumber(const cLuaTable& i_source, const char* const i_key, const double i_minimum,
			const double i_maximum, const bool i_isOptional = false, const double i_default = 0.0)
		{
			const double value = i_isOptional ? i_source.GetNumber(i_key, i_default) : i_source.GetNumber(i_key);
			// Written as a negated "is inside" so that NaN, which fails both comparisons, is
			// refused too. An error already recorded by the read skips the check, so it isn't
			// followed by a message about the range.
			if (!i_source.HasError() && !(value >= i_minimum && value <= i_maximum))
			{
				i_source.Fail(i_key,
					"expected a number from " + std::to_string(i_minimum) + " to " + std::to_string(i_maximum) +
						", got " + std::to_string(value));
			}
			return value;
		}

		bool ReadWave(const cLuaTable& i_source, sSoundSource::eWave& o_wave)
		{
			const std::string name = i_source.GetString("wave");
			if (i_source.HasError())
			{
				return false;
			}
			for (const sWaveName& wave : WaveNames)
			{
				if (name == wave.name)
				{
					o_wave = wave.wave;
					return true;
				}
			}
			i_source.Fail("wave", "expected \"square\", \"saw\", \"sine\" or \"noise\", got \"" + name + "\"");
			return false;
		}

		bool ReadSource(const cLuaTable& i_source, sSoundSource& o_source)
		{
			if (!ReadWave(i_source, o_source.wave))
			{
				return false;
			}
			// The numbers are read in a row and the error is looked at once, after the last of
			// them.
			o_source.startFrequency = ReadNumber(i_source, "startFrequency", LowestFrequency, HighestFrequency);
			o_source.endFrequency = ReadNumber(i_source, "endFrequency", LowestFrequency, HighestFrequency);
			o_source.attack = ReadNumber(i_source, "attack", 0.0, LongestPhase);
			o_source.sustain = ReadNumber(i_source, "sustain", 0.0, LongestPhase);
			o_source.decay = ReadNumber(i_source, "decay", 0.0, LongestPhase);
			o_source.volume = ReadNumber(i_source, "volume", 0.0, 1.0);
			o_source.vibratoDepth = ReadNumber(i_source, "vibratoDepth", 0.0, 1.0, true);
			o_source.vibratoRate = ReadNumber(i_source, "vibratoRate", 0.0, FastestVibrato, true);
			if (i_source.HasError())
			{
				return false;
			}
			const double length = o_source.attack + o_source.sustain + o_source.decay;
			// Each phase may pass its own limit while the sum does not: three phases of 5 s make
			// 15 s. Three phases of 0 would give no samples at all.
			if (length * SampleRate < 1.0 || length > LongestSound)
			{
				i_source.Fail("attack, sustain and decay add up to " + std::to_string(length) +
					" s; expected at least one sample and at most " + std::to_string(LongestSound) + " s");
				return false;
			}
			return true;
		}

		// From 0 up over the attack, 1 through the sustain, down to 0 over the decay.
		double Envelope(const sSoundSource& i_source, const double i_time)
		{
			// With an attack of 0 this is false from the first sample on, so the division by zero
			// is never reached.
			if (i_time < i_source.attack)
			{
				return i_time / i_source.attack;
			}
			const double decayStart = i_source.attack + i_source.sustain;
			// Without a decay the level stays at 1 to the end, which also keeps 0 out of the
			// divisor below. With attack 0.1, sustain 0.2 and decay 0.4, the time 0.5 gives 1 -
			// (0.5 - 0.3) / 0.4 = 0.5.
			if (i_time < decayStart || i_source.decay <= 0.0)
			{
				return 1.0;
			}
			return std::max(0.0, 1.0 - (i_time - decayStart) / i_source.decay);
		}

		// A fixed seed: the same source builds the same bytes on every machine.
		class cNoise
		{
		public:
			// A 32-bit xorshift step. The state runs from 1 to 2^32 - 1, so the result lies
			// strictly between -1 and 1.
			double Next()
			{
				m_state ^= m_state << 13;
				m_state ^= m_state >> 17;
				m_state ^= m_state << 5;
				return static_cast<double>(m_state) / 2147483648.0 - 1.0;
			}

		private:
			// Must not be 0, since shifting and combining 0 gives 0 for ever.
			uint32_t m_state = 0x2545F491u;
		};
	}

	std::vector<int16_t> SynthesizeSound(const sSoundSource& i_source)
	{
		const double length = i_source.attack + i_source.sustain + i_source.decay;
		const auto sampleCount = static_cast<size_t>(std::lround(length * SampleRate));
		std::vector<int16_t> samples(sampleCount);
		cNoise noise;
		double noiseValue = noise.Next();
		// The position within the current cycle, from 0 up to but not including 1.
		double phase = 0.0;
		for (size_t i = 0; i < sampleCount; ++i)
		{
			const double time = static_cast<double>(i) / SampleRate;
			double value = 0.0;
			switch (i_source.wave)
			{
			case sSoundSource::eWave::Square: value = phase < 0.5 ? 1.0 : -1.0; break;
			case sSoundSource::eWave::Saw: value = 2.0 * phase - 1.0; break;
			case sSoundSource::eWave::Sine: value = std::sin(2.0 * std::numbers::pi * phase); break;
			case sSoundSource::eWave::Noise: value = noiseValue; break;
			}
			const double level = std::clamp(i_source.volume * Envelope(i_source, time) * value, -1.0, 1.0);
			// Scaling by 32767 keeps both ends in range: -1 becomes -32767 and 1 becomes 32767.
			samples[i] = static_cast<int16_t>(std::lround(level * 32767.0));
			// Runs from 0 at the first sample to 1 at the last; a single sample would divide by 0.
			const double slide = sampleCount > 1 ? static_cast<double>(i) / static_cast<double>(sampleCount - 1) : 0.0;
			// A depth of at most 1 keeps this factor between 0 and 2, so the phase never runs
			// backwards.
			const double vibrato =
				1.0 + i_source.vibratoDepth * std::sin(2.0 * std::numbers::pi * i_source.vibratoRate * time);
			// Adding up steps, rather than computing frequency times time, keeps the wave
			// continuous while the pitch changes. At a steady 480 Hz a step is 0.01, so a cycle
			// takes 100 samples.
			phase += (i_source.startFrequency + (i_source.endFrequency - i_source.startFrequency) * slide) * vibrato /
				SampleRate;
			if (phase >= 1.0)
			{
				// The remainder is kept, not reset to 0, so that the pitch doesn't drift.
				phase -= std::floor(phase);
				noiseValue = noise.Next();
			}
		}
		return samples;
	}

	bool BuildSound(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		sSoundSource source;
		if (!ReadSource(i_source, source))
		{
			o_error = i_source.GetError();
			return false;
		}
		const std::vector<int16_t> samples = SynthesizeSound(source);
		const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
		o_bytes.WriteBytes("RIFF", 4);
		// The size of all that follows this field: the 44-byte header less its first 8 bytes, plus
		// the samples. For 0.1 s that is 4800 samples, 9600 bytes of data and 9636 here.
		o_bytes.WriteU32(36 + dataBytes);
		o_bytes.WriteBytes("WAVEfmt ", 8);
		o_bytes.WriteU32(16);
		// PCM, one channel, the rate, bytes a second, bytes a sample, bits a sample.
		o_bytes.WriteU16(1);
		o_bytes.WriteU16(1);
		o_bytes.WriteU32(SampleRate);
		o_bytes.WriteU32(SampleRate * 2);
		o_bytes.WriteU16(2);
		o_bytes.WriteU16(16);
		o_bytes.WriteBytes("data", 4);
		o_bytes.WriteU32(dataBytes);
		for (const int16_t sample : samples)
		{
			o_bytes.WriteU16(static_cast<uint16_t>(sample));
		}
		return true;
	}
}
