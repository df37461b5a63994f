// The program without a display: the unattended runs that tests and benchmarks use.
#include "cGameDirectory.h"

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		// Runs the program in the current directory with no display at all; its exit code.
		int RunWithoutDisplay(const char* const i_arguments)
		{
			const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PARVELLE_PATH +
				" --no-records " + i_arguments + " 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		uint32_t ReadBigEndian32(const std::string& i_bytes, const size_t i_offset)
		{
			uint32_t value = 0;
			for (size_t i = 0; i < 4; ++i)
			{
				value = (value << 8) | static_cast<uint8_t>(i_bytes[i_offset + i]);
			}
			return value;
		}
	}

	TEST(Headless, ARunOfSomeFramesEndsByItselfAndLeavesItsLogAndScreenshot)
	{
		const Testing::cGameDirectory directory;
		ASSERT_EQ(RunWithoutDisplay("--headless --frames 30 --screenshot shot.png"), 0)
			<< directory.ReadFile("stderr.txt");
		const std::string log = directory.ReadFile("brenvik.log");
		EXPECT_EQ(log.substr(0, log.find('\n')), "Opened log file \"brenvik.log\"");
		EXPECT_TRUE(log.ends_with("\nClosing log file\n")) << log;
		const std::string png = directory.ReadFile("shot.png");
		ASSERT_GE(png.size(), 24u);
		EXPECT_EQ(png.substr(1, 3), "PNG");
		// The header chunk's width and height.
		EXPECT_EQ(ReadBigEndian32(png, 16), 960u);
		EXPECT_EQ(ReadBigEndian32(png, 20), 540u);
	}

	TEST(Headless, AReplayEndsByItselfGivesTheSameLogEachTimeAndRecordsItselfBack)
	{
		const Testing::cGameDirectory directory;
		const std::string replay = "parvelle-replay 1\n20 Right\n50 Space Right\n55 Right\n90\n120 end\n";
		directory.WriteFile("run.replay", replay);
		std::string logs[2];
		std::string screenshots[2];
		for (int run = 0; run < 2; ++run)
		{
			ASSERT_EQ(
				RunWithoutDisplay("--headless --replay run.replay --record again.replay --screenshot last.png"), 0)
				<< directory.ReadFile("stderr.txt");
			logs[run] = directory.ReadFile("brenvik.log");
			screenshots[run] = directory.ReadFile("last.png");
			EXPECT_EQ(directory.ReadFile("again.replay"), replay);
		}
		EXPECT_EQ(logs[0], logs[1]);
		// The last frame shows the world as the run left it: the same player, in the same place.
		EXPECT_FALSE(screenshots[0].empty());
		EXPECT_EQ(screenshots[0], screenshots[1]);
		EXPECT_TRUE(logs[0].ends_with("\nClosing log file\n")) << logs[0];
	}

	TEST(Headless, AReplayThatCannotBeReadIsRefusedBeforeAnythingStarts)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("bad.replay", "parvelle-replay 1\n3 Jump\n");
		EXPECT_EQ(RunWithoutDisplay("--headless --replay bad.replay"), 2);
		EXPECT_EQ(
			directory.ReadFile("stderr.txt"), "The replay can't be played: bad.replay:2: there is no key \"Jump\"\n");
		EXPECT_EQ(RunWithoutDisplay("--headless --replay missing.replay"), 2);
		EXPECT_TRUE(
			directory.ReadFile("stderr.txt")
				.starts_with(
					"The replay can't be played: Linux failed to open the file \"missing.replay\" for reading: "));
		EXPECT_EQ(directory.ReadFile("brenvik.log"), "");
	}

	TEST(Headless, ArgumentsItDoesNotKnowAreRefusedWithTheUsage)
	{
		const Testing::cScratchDirectory directory;
		for (const char* arguments :
			{"--frames 0", "--frames -3", "--frames 12x", "--frames", "--screenshot", "--replay", "--record", "--fast"})
		{
			EXPECT_EQ(RunWithoutDisplay(arguments), 2) << arguments;
			EXPECT_NE(directory.ReadFile("stderr.txt").find("Usage: "), std::string::npos) << arguments;
		}
	}
}
