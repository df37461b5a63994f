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
		// A request to stop the sound's voices rather than to play it.
		bool isStop = false;
	};

	// Every request waiting, oldest first, stops included, named by the game's own table.
	inline std::vector<sRequestedSound> TakeEveryRequest(const cParvelleProbe& i_probe)
	{
		std::vector<sRequestedSound> requests;
		Audio::tSoundId id = Audio::NoSound;
		Audio::sPlacement placement;
		bool isStop = false;
		while (Audio::TakeRequestForTesting(id, placement, isStop))
		{
			for (size_t sound = 0; sound < SoundCount; ++sound)
			{
				if (i_probe.SoundId(static_cast<eSound>(sound)) == id)
				{
					requests.push_back({static_cast<eSound>(sound), placement, isStop});
				}
			}
		}
		return requests;
	}

	// Every request to play waiting, oldest first, with its placing.
	inline std::vector<sRequestedSound> TakeRequests(const cParvelleProbe& i_probe)
	{
		std::vector<sRequestedSound> requests = TakeEveryRequest(i_probe);
		std::erase_if(requests, [](const sRequestedSound& i_request) { return i_request.isStop; });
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
