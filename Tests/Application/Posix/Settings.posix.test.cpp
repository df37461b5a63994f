// Settings files that only POSIX can make, and an installed program's settings file.
#include <Application/Settings.h>
#include <Application/SettingsBlock.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace brenvik
{
	// Lua's loader would wait on a FIFO for a writer that never comes, holding start-up for ever.
	TEST(SettingsPosix, AFifoIsRefusedAndTheDefaultsStay)
	{
		const Testing::cScratchDirectory directory;
		ASSERT_EQ(mkfifo(Settings::FileName, 0600), 0);
		Settings::ResetForTesting();
		Log::EnsureOpen();
		const Testing::cLogCapture capture;
		uint16_t width = 960;
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::InvalidFile);
		EXPECT_EQ(width, 960);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"The user settings file \"settings.ini\" is not a "
									 "regular file. Using default settings instead."});
		Log::Close();
		Settings::ResetForTesting();
	}

	// An installed program's file is not in the current folder: a line that gave only its bare
	// name sent the player to look for it in the wrong place.
	TEST(SettingsPosix, EveryLineOfAnInstalledProgramNamesTheFileByItsPath)
	{
		const Testing::cScratchDirectory directory;
		const char* const saved = std::getenv("XDG_CONFIG_HOME");
		const std::string savedText = saved != nullptr ? saved : "";
		ASSERT_EQ(setenv("XDG_CONFIG_HOME", (directory.GetPath() + "/config").c_str(), 1), 0);
		Locations::Settle("Parvelle", ".");
		ASSERT_TRUE(Locations::IsInstalled());
		const std::string path = Locations::SettingsFile();
		ASSERT_TRUE(Locations::MakeFoldersFor(path));
		directory.WriteFile("config/parvelle/settings.ini",
			"resolutionWidth = 0\nresolutionHeight = 1.5\nvolume = 2\nfullscreen = 1\nverticalSync = {}\n"
			"frameRateLimit = 5\nkeys = 3\njumpAssist = 1\nvolum = 0.2\n");
		Settings::ResetForTesting();
		Log::EnsureOpen();
		{
			const Testing::cLogCapture capture;
			ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
			EXPECT_FALSE(Settings::GetBool("jumpAssist", false));
			Settings::ReportUnreadKeys();
			const std::vector<std::string> lines = capture.GetLines();
			EXPECT_EQ(lines.size(), 9u);
			for (const std::string& line : lines)
			{
				EXPECT_TRUE(line.starts_with("The user settings file " + path + " ")) << line;
			}
		}
		Log::Close();
		Settings::ResetForTesting();
		Locations::ResetForTesting();
		if (saved != nullptr)
		{
			setenv("XDG_CONFIG_HOME", savedText.c_str(), 1);
		}
		else
		{
			unsetenv("XDG_CONFIG_HOME");
		}
	}

	// The options screen shows the line; the player's file must not lose a byte to the failed write.
	TEST(SettingsPosix, ABlockWrittenIntoAFolderThatCannotBeWrittenFailsWithOneLineAndLeavesTheFile)
	{
		const Testing::cScratchDirectory directory;
		const std::string players = "-- mine\nvolume = 0.3\n";
		directory.WriteFile(Settings::FileName, players);
		ASSERT_EQ(chmod(".", 0555), 0);
		Log::EnsureOpen();
		std::string problem;
		cOutcome outcome = Outcomes::Unset;
		{
			const Testing::cLogCapture capture;
			// Root writes anywhere: the write is made as nobody.
			const bool isRoot = geteuid() == 0;
			ASSERT_TRUE(!isRoot || seteuid(65534) == 0);
			Settings::cBlockChanges changes;
			changes.SetNumber("volume", 0.5);
			outcome = Settings::WriteBlock(changes, &problem);
			ASSERT_TRUE(!isRoot || seteuid(0) == 0);
			EXPECT_EQ(capture.GetLines(), std::vector<std::string>{problem});
		}
		chmod(".", 0700);
		Log::Close();
		EXPECT_TRUE(outcome.Failed());
		EXPECT_TRUE(problem.starts_with("The options set in the game can't be kept in the user settings file "
										"settings.ini: ")) << problem;
		EXPECT_NE(problem.find("Permission denied"), std::string::npos) << problem;
		EXPECT_EQ(directory.ReadFile(Settings::FileName), players);
	}
}
