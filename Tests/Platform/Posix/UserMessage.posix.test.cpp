// A message box with no display to show it on, in a child process started without one.
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brenvik
{
	TEST(UserMessageWithoutDisplay, TheTextGoesToStandardErrorAndShowReturns)
	{
		const Testing::cScratchDirectory directory;
		const std::string command =
			std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + USER_MESSAGE_PROBE_PATH + " 2> stderr.txt";
		ASSERT_EQ(std::system(command.c_str()), 0) << command;
		const std::string output = directory.ReadFile("stderr.txt");
		EXPECT_EQ(output.rfind("Message to User\nThe probe's message 7\n", 0), 0u) << output;
	}
}
