// The game's sounds: loaded with the level, played by the state callbacks that the events of a
// run enter. None is essential: one that fails to load stays silent.
#include "cParvelle.h"
#include "Screen/SoundPlacement.h"

#include <Audio/Audio.h>
#include <Platform/Log.h>

#include <string>

namespace brenvik
{
	namespace
	{
		constexpr eSound WorldSounds[] = {
			eSound::CrumbleShaking, eSound::CrumbleFalling, eSound::MoverStarting, eSound::GateMoving};
	}

	void cParvelle::LoadSounds()
	{
		for (size_t sound = 0; sound < SoundCount; ++sound)
		{
			const std::string path = std::string("data/sounds/") + SoundNames[sound] + ".wav";
			// A failure has its line and leaves NoSound, which plays nothing.
			Audio::LoadSound(path.c_str(), m_sounds[sound]);
		}
	}

	void cParvelle::PlaySound(const eSound i_sound, const Audio::sPlacement& i_placement) const
	{
		// The world's own sounds (the mover, the gate) wait for the player's first key too.
		if (!m_hasRunStarted)
		{
			return;
		}
		Audio::Play(m_sounds[static_cast<size_t>(i_sound)], i_placement);
	}

	void cParvelle::PlaySoundAt(const eSound i_sound, const Math::sVec3& i_position) const
	{
		PlaySound(i_sound, PlaceSound(m_camera.Get(), i_position));
	}

	void cParvelle::StopWorldSounds() const
	{
		// Before the first key nothing has played.
		if (!m_hasRunStarted)
		{
			return;
		}
		for (const eSound sound : WorldSounds)
		{
			Audio::StopPlaying(m_sounds[static_cast<size_t>(sound)]);
		}
	}

	void cParvelle::ToggleMute()
	{
		const bool isMuted = !Audio::IsMuted();
		Audio::SetMuted(isMuted);
		Log::Write(isMuted ? "Parvelle: the sound was muted" : "Parvelle: the sound was unmuted");
	}
}
