// The sounds the game asked for, and where they were to be heard, taken from the audio queue as
// the mixer would take them, with no device: for the game's sound tests. Test thread only.
#pragma once

#include "cParvelleProbe.h"

#include <Audio/Audio.h>

#include <vector>

namespace brenvik::Testing
{
	struct sRequestedSound
	{
		eSound sound;
		Audio::sPlacement placement;
	};

	// Every request waiting, oldest first, named by the game's own table, with its placing.
	inline std::vector<sRequestedSound> TakeRequests(const cParvelleProbe& i_probe)
	{
		std::vector<sRequestedSound> requests;
		Audio::tSoundId id = Audio::NoSound;
		Audio::sPlacement placement;
		while (Audio::TakeRequestForTesting(id, placement))
		{
			for (size_t sound = 0; sound < SoundCount; ++sound)
			{
				if (i_probe.SoundId(static_cast<eSound>(sound)) == id)
				{
					requests.push_back({static_cast<eSound>(sound), placement});
				}
			}
		}
		return requests;
	}

	// The same, by name only.
	inline std::vector<eSound> TakeRequestedSounds(const cParvelleProbe& i_probe)
	{
		std::vector<eSound> sounds;
		for (const sRequestedSound& request : TakeRequests(i_probe))
		{
			sounds.push_back(request.sound);
		}
		return sounds;
	}
}
