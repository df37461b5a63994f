/*
 * A change goes to the running sound first and to the settings block second, so a failed write
 * leaves the sound changed; the outcome returned is the write's alone.
 */
#include "SoundSettings.h"

#include "SettingsBlock.h"

#include <Audio/Audio.h>

#include <charconv>

namespace brenvik::Application::SoundSettings
{
	namespace
	{
		// The float's shortest decimal, so that 0.3f is written 0.3 and not 0.30000001192092896.
		double AsWritten(const float i_value)
		{
			char text[32];
			const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), i_value);
			double value = i_value;
			std::from_chars(text, end.ptr, value);
			return value;
		}
	}

	cOutcome ChangeVolume(const float i_volume, std::string* const o_problem)
	{
		Audio::SetVolume(i_volume);
		Settings::cBlockChanges changes;
		// Read back from Audio rather than taken from i_volume, so that the block gets the volume
		// in force: 1.5 asked for is kept as 1.
		changes.SetNumber("volume", AsWritten(Audio::GetVolume()));
		return Settings::WriteBlock(changes, o_problem);
	}

	cOutcome ChangeMuted(const bool i_isMuted, std::string* const o_problem)
	{
		Audio::SetMuted(i_isMuted);
		Settings::cBlockChanges changes;
		changes.SetBool("muted", i_isMuted);
		return Settings::WriteBlock(changes, o_problem);
	}
}
