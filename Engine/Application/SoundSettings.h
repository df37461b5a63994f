// SoundSettings: the sound's volume and mute changed while the program runs, as an options screen changes them:
// heard at once (Audio) and kept in the settings file's block (SettingsBlock) as "volume" and "muted", which the
// next start reads. It keeps nothing itself and does not touch what plays. Any thread; each call writes the file,
// so a caller on the loop thread pays for one write of a small file per change.
#pragma once

#include <Platform/cOutcome.h>

#include <string>

namespace brenvik::Application::SoundSettings
{
	// Sets the volume (clamped to 0 to 1, as Audio takes it) and keeps it; a failed write as Settings::WriteBlock
	// gives it, the new volume heard all the same.
	cOutcome ChangeVolume(float i_volume, std::string* o_problem = nullptr);
	// ChangeVolume for muting and unmuting.
	cOutcome ChangeMuted(bool i_isMuted, std::string* o_problem = nullptr);
}
