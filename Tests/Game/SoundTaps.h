// The sounds the game asked for, taken from the audio queue as the mixer would take them, with
// no device: for the game's sound tests. Test thread only.
#pragma once

#include "cParvelleProbe.h"

#include <Audio/Audio.h>

#include <vector>

namespace brenvik::Testing
{
	// Every request waiting, oldest first, named by the game's own table.
	inline std::vector<eSound> TakeRequestedSounds(const cParvelleProbe& i_probe)
	{
		std::vector<eSound> sounds;
		Audio::tSoundId id = Audio::NoSound;
		while (Audio::TakeRequestForTesting(id))
		{
			for (size_t sound = 0; sound < SoundCount; ++sound)
			{
				if (i_probe.SoundId(static_cast<eSound>(sound)) == id)
				{
					sounds.push_back(static_cast<eSound>(sound));
				}
			}
		}
		return sounds;
	}
}
