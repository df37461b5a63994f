// The command line: the run options, --help and --version, and arguments that are no option,
// which a launcher may pass and the run ignores.
#include <Application/DebugViews.h>
#include <Application/GraphicsApiName.h>
#include <Application/RunOptions.h>

#include "../Support/cLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::eRunOptionsVerdict;

		// The list is taken by value, so putting the program's name in front leaves the caller's
		// list alone. It is gone when the call returns, but its elements point to string literals,
		// so the paths and ignored arguments kept in o_options still point at living text.
		eRunOptionsVerdict Parse(std::vector<const char*> i_arguments, Application::sRunOptions& o_options)
		{
			i_arguments.insert(i_arguments.begin(), "parvelle");
			return Application::ParseRunOptions(
				static_cast<int>(i_arguments.size()), i_arguments.data(), "Parvelle 9.8.7", o_options);
		}
	}

	TEST(RunOptions, ArgumentsThatAreNoOptionAreKeptToBeLoggedAndTheRunGoesOn)
	{
		Application::sRunOptions options;
		// --frames takes the 3 after it as its value, so of the six arguments three are left over,
		// in the order given.
		ASSERT_EQ(Parse({"file:///home/a/b.txt", "--headless", "-x", "--frames", "3", "--unknown"}, options),
			eRunOptionsVerdict::Run);
		EXPECT_TRUE(options.isHeadless);
		EXPECT_EQ(options.frameLimit, 3u);
		EXPECT_EQ(options.ignoredArguments, (std::vector<const char*>{"file:///home/a/b.txt", "-x", "--unknown"}));

		// Only the ignored arguments: the other options would change the process for later tests.
		Application::sRunOptions ignoredOnly;
		ignoredOnly.ignoredArguments = options.ignoredArguments;
		const Testing::cLogCapture log;
		ASSERT_TRUE(Application::ApplyRunOptions(ignoredOnly));
		EXPECT_TRUE(log.HasLine("The command-line argument \"-x\" is no option of this program and is ignored"));
		size_t ignoredLines = 0;
		for (const std::string& line : log.GetLines())
		{
			// With 0 as its start, rfind can match only at the front of the line, so a line that
			// holds these words further on isn't counted.
			ignoredLines += line.rfind("The command-line argument ", 0) == 0 ? 1 : 0;
		}
		EXPECT_EQ(ignoredLines, 3u) << "one line for each";
	}

	TEST(RunOptions, EachDebugViewNamedIsShownFromTheStartAndTheOthersStayOff)
	{
		using Application::DebugViews::eView;
		const struct
		{
			std::vector<const char*> arguments;
			bool isCollidersShown;
			bool isStateShown;
		} cases[] = {
			{{}, false, false},
			{{"--debug-view", "colliders"}, true, false},
			{{"--debug-view", "state", "--headless", "--debug-view", "colliders"}, true, true},
		};
		for (const auto& test : cases)
		{
			Application::sRunOptions options;
			ASSERT_EQ(Parse(test.arguments, options), eRunOptionsVerdict::Run);
			EXPECT_TRUE(options.ignoredArguments.empty());
			// Only the views are carried over to the options that are applied: the third case also
			// names --headless, which would otherwise take effect in the test process.
			Application::sRunOptions viewsOnly;
			viewsOnly.shownDebugViews = options.shownDebugViews;
			ASSERT_TRUE(Application::ApplyRunOptions(viewsOnly));
			EXPECT_EQ(Application::DebugViews::IsShown(eView::Colliders), test.isCollidersShown);
			EXPECT_EQ(Application::DebugViews::IsShown(eView::State), test.isStateShown);
		}
		// IsShown takes no options object: what is shown outlives each round, and after the last
		// case both views are on. So the test ends by applying options that name no view, as the
		// first case does, which expects both off.
		ASSERT_TRUE(Application::ApplyRunOptions({}));
	}

	TEST(RunOptions, AKnownOptionWithoutAValidValueIsStillMisused)
	{
		// A forgotten value must not swallow the next option, nor an empty one stand for a file.
		for (const std::vector<const char*>& arguments :
			std::vector<std::vector<const char*>>{{"--frames", "0"}, {"--frames", "many"}, {"--replay"},
				{"--headless", "--screenshot"}, {"--record"}, {"--debug-view", "wireframe"}, {"--debug-view"},
				{"--record", "--mute"}, {"--screenshot", "--watch"}, {"--replay", "--"}, {"--frames", "--3"},
				{"--debug-view", "--help"}, {"--record", ""}, {"--screenshot", ""}, {"--replay", ""}})
		{
			Application::sRunOptions options;
			// A misuse prints the usage to standard error, not to standard output as --help does.
			// googletest allows one capture of a stream at a time, so each round has to end its
			// own, which GetCapturedStderr does.
			testing::internal::CaptureStderr();
			EXPECT_EQ(Parse(arguments, options), eRunOptionsVerdict::Misused) << arguments.back();
			EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage: parvelle"), std::string::npos);
		}
	}

	TEST(RunOptions, AFileWhoseNameStartsWithTwoDashesIsGivenAsDotSlash)
	{
		Application::sRunOptions options;
		// --record refuses a value that starts with two dashes, as {"--record", "--mute"} shows
		// above, while ./--mute names the same file and passes. One dash is no obstacle, and the
		// last --mute is still read as the option.
		ASSERT_EQ(
			Parse({"--record", "./--mute", "--screenshot", "-shot.png", "--mute"}, options), eRunOptionsVerdict::Run);
		EXPECT_STREQ(options.recordPath, "./--mute");
		EXPECT_STREQ(options.screenshotPath, "-shot.png");
		EXPECT_TRUE(options.isMuted);
	}

	TEST(RunOptions, TheUsageLineNamesEveryOptionTheApplicationsTooAndTheHelpEndsWithWhereTheFilesGo)
	{
		Application::sApplicationUsage usage;
		usage.name = "Parvelle";
		usage.synopsis = "[--no-records] [--verify FILE]";
		usage.exitCodes = "  3  a code of the game's\n";
		usage.files = "  the records: here\n";
		const char* const arguments[] = {"parvelle", "--help"};
		Application::sRunOptions options;
		testing::internal::CaptureStdout();
		ASSERT_EQ(
			Application::ParseRunOptions(2, arguments, "Parvelle 9.8.7", options, usage), eRunOptionsVerdict::Answered);
		const std::string help = testing::internal::GetCapturedStdout();
		// The part up to the first line that starts with two spaces and --, where the list of
		// options begins. A name found only in that list therefore doesn't count as named in the
		// usage line.
		const std::string usageLines = help.substr(0, help.find("\n  --"));
		for (const char* const option :
			{"--headless", "--screenshot FILE", "--frames N", "--replay FILE", "--record FILE", "--mute", "--no-hud",
				"--debug-view", "--watch", "--no-records", "--verify FILE", "--help", "--version"})
		{
			EXPECT_NE(usageLines.find(option), std::string::npos) << option << "\n" << usageLines;
		}
		for (const char* const code : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  a code of the game's\n"})
		{
			EXPECT_NE(help.find(code), std::string::npos) << code << "\n" << help;
		}
		const size_t files = help.find("\nFiles:\n  started in a folder that holds data/");
		ASSERT_NE(files, std::string::npos) << help;
		// Searching from the heading on proves the order too: an "installed" line before it would
		// not be found.
		EXPECT_NE(help.find("\n  installed: ", files), std::string::npos) << help;
		EXPECT_TRUE(help.ends_with("\n  the records: here\n")) << help;
	}

	TEST(RunOptions, HelpAndVersionAnswerOnStandardOutputBeforeAnythingElse)
	{
		const std::string version = std::string("Parvelle 9.8.7 (") + Application::GraphicsApiName + ")\n";
		const struct
		{
			// In the second case --frames lacks its value, which alone would be a misuse, yet
			// --version has already answered. In the last, --help comes before --version and is
			// the one answered.
			std::vector<const char*> arguments;
			std::string expected;
		} cases[] = {
			{{"--version"}, version},
			{{"stray", "--version", "--frames"}, version},
			{{"--help"}, "Usage: parvelle [--headless]"},
			{{"--headless", "--help", "--version"}, "Usage: parvelle [--headless]"},
		};
		for (const auto& test : cases)
		{
			Application::sRunOptions options;
			testing::internal::CaptureStdout();
			EXPECT_EQ(Parse(test.arguments, options), eRunOptionsVerdict::Answered);
			const std::string output = testing::internal::GetCapturedStdout();
			// Only as much as expected holds is compared: for the version that is the whole line
			// with its line end, for the help just its start.
			EXPECT_EQ(output.substr(0, test.expected.size()), test.expected);
		}
		Application::sRunOptions options;
		testing::internal::CaptureStdout();
		Parse({"--help"}, options);
		const std::string help = testing::internal::GetCapturedStdout();
		for (const char* const option : {"--headless", "--screenshot FILE", "--frames N", "--replay FILE",
				 "--record FILE", "--debug-view NAME", "--help", "--version"})
		{
			EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
		}
		// Every game prints it: what a game's keys and overlay do is the game's to add.
		for (const char* const gamesOwn : {"splits", "banners", "M switches"})
		{
			EXPECT_EQ(help.find(gamesOwn), std::string::npos) << gamesOwn;
		}
	}
}
