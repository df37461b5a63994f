// The volume and mute changed while the program runs: heard at once and kept for the next start.
#include <Application/Settings.h>
#include <Application/SettingsBlock.h>
#include <Application/SoundSettings.h>
#include <Audio/Audio.h>
#include <Platform/Log.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	// Changes the volume and the mute, then checks them in the audio state, in the text of the
	// settings file and, after a reset, through the settings' own getters. The file starts with a
	// volume line of its own, so the last step also shows that the block's 0.3 wins over the 0.9
	// above it.
	TEST(SoundSettings, AVolumeAndAMuteChangedAreHeardAtOnceAndReadByTheNextStart)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile(Settings::FileName, "volume = 0.9\n");
		Settings::ResetForTesting();
		Log::EnsureOpen();
		EXPECT_EQ(Application::SoundSettings::ChangeVolume(0.3f), Outcomes::Success);
		EXPECT_EQ(Audio::GetVolume(), 0.3f);
		EXPECT_EQ(Application::SoundSettings::ChangeMuted(true), Outcomes::Success);
		EXPECT_TRUE(Audio::IsMuted());
		// Beyond the range: what is heard is what is kept.
		EXPECT_EQ(Application::SoundSettings::ChangeVolume(1.5f), Outcomes::Success);
		EXPECT_EQ(Audio::GetVolume(), 1.0f);
		EXPECT_EQ(Application::SoundSettings::ChangeVolume(0.3f), Outcomes::Success);
		// The first line stays as written. The three volume changes leave one line in the block,
		// and muted stands before volume although it was changed later.
		EXPECT_EQ(directory.ReadFile(Settings::FileName),
			"volume = 0.9\n" + std::string(Settings::BlockStartLine) + "\nmuted = true\nvolume = 0.3\n" +
				Settings::BlockEndLine + "\n");

		Settings::ResetForTesting();
		float volume = 0.0f;
		bool isMuted = false;
		EXPECT_EQ(Settings::GetVolume(volume), Outcomes::Success);
		EXPECT_EQ(Settings::GetMuted(isMuted), Outcomes::Success);
		EXPECT_EQ(volume, 0.3f);
		EXPECT_TRUE(isMuted);
		Audio::SetMuted(false);
		Audio::SetVolume(Audio::DefaultVolume);
		Log::Close();
		Settings::ResetForTesting();
	}
}
