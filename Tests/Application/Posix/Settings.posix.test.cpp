// Settings files that only POSIX can make.
#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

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
}
