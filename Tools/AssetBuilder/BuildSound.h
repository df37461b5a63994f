// BuildSound: a sound effect synthesised from a few numbers, written as the WAV file the engine
// plays (PCM, 16-bit, mono, 48 kHz, the 44-byte header and the samples).
//
// The source gives `wave` ("square", "saw", "sine" or "noise"), `startFrequency` and
// `endFrequency` in Hz (the pitch slides between them over the whole sound; for noise it is how
// often a new random value is drawn), `attack`, `sustain` and `decay` in seconds (the loudness
// rises from 0, holds, then falls to 0), `volume` (the peak, from 0 to 1) and optionally
// `vibratoDepth` (a fraction of the pitch) and `vibratoRate` (in Hz). Any other key is refused.
// The same source always gives the same bytes.
#pragma once

#include "cByteWriter.h"
#include "cLuaTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Assets
{
	bool BuildSound(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);

	// The synthesis alone, for the builder's tests.
	struct sSoundSource
	{
		enum class eWave : uint8_t
		{
			Square,
			Saw,
			Sine,
			Noise
		};

		eWave wave = eWave::Square;
		double startFrequency = 440.0;
		double endFrequency = 440.0;
		double attack = 0.0;
		double sustain = 0.0;
		double decay = 0.0;
		double volume = 1.0;
		double vibratoDepth = 0.0;
		double vibratoRate = 0.0;
	};
	std::vector<int16_t> SynthesizeSound(const sSoundSource& i_source);
}
