// The asset builder's "replay" kind: a replay goes into data/ unchanged, and one the game would
// refuse fails the build with the engine parser's own message.
#include <Application/DeterministicRun.h>
#include <AssetBuilder/Builders.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	TEST(ReplayBuilder, AReplayIsWrittenUnchangedAndLeavesTheBuilderNoReplay)
	{
		const Testing::cScratchDirectory directory;
		// The comment, the blank line and the one line ending in \r\n would be lost if the builder
		// wrote out what it parsed; it has to copy the source's bytes.
		const std::string replay = "parvelle-replay 1\n# a comment stays\n20 Right\n\n50 Space Right\r\n90 end\n";
		directory.WriteFile("run.replay", replay);
		std::string error;
		ASSERT_TRUE(Assets::BuildAssetFile("replay", "run.replay", "data/replays/run.replay", error)) << error;
		EXPECT_EQ(directory.ReadFile("data/replays/run.replay"), replay);
		// The check goes through the engine's own parser, whose replay is state of the whole
		// process. The builder must clear it, or later code in this process would be replaying.
		EXPECT_FALSE(Application::DeterministicRun::IsReplaying());
	}

	TEST(ReplayBuilder, AReplayTheGameWouldRefuseFailsWithTheParsersMessageAndWritesNothing)
	{
		const Testing::cScratchDirectory directory;
		const struct
		{
			const char* text;
			const char* error;
		} cases[] = {
			{"parvelle-replay 1\n3 Jump\n9 end\n", "bad.replay:2: there is no key \"Jump\""},
			{"parvelle-replay 3\n9 end\n", "bad.replay:1: a replay starts with the line \"parvelle-replay 1\""},
			{"parvelle-replay 1\n3 Right\n", "bad.replay: the replay has no end line (\"<step> end\")"},
		};
		for (const auto& testCase : cases)
		{
			directory.WriteFile("bad.replay", testCase.text);
			std::string error;
			EXPECT_FALSE(Assets::BuildAssetFile("replay", "bad.replay", "out.replay", error)) << testCase.text;
			EXPECT_EQ(error, testCase.error);
			EXPECT_EQ(directory.ReadFile("out.replay"), "");
			// A refused replay must leave no replay behind either.
			EXPECT_FALSE(Application::DeterministicRun::IsReplaying());
		}
		// A source that can't be read fails before any parsing, with the builder's own message.
		std::string error;
		EXPECT_FALSE(Assets::BuildAssetFile("replay", "missing.replay", "out.replay", error));
		EXPECT_EQ(error, "could not read missing.replay");
	}
}
