// The asset-builder program: on a full disk, given a source with a key no builder reads, and the
// depfile of what a build read.
#include <Support/cScratchDirectory.h>
#include <Support/Posix/cFullDisk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	// It checked its stream before the close, so an empty file replaced a good asset and the build went on.
	TEST(AssetBuilderProgram, OnAFullDiskItFailsAndTheLastGoodAssetStays)
	{
		// The command, the exists() check and the files it names use relative paths, so they count
		// on the scratch directory being the current folder.
		const Testing::cScratchDirectory directory;
		const Testing::cFullDisk disk(directory.GetPath() + "/data");
		// The good asset goes in before Fill, while the disk mounted at data still has room for
		// it.
		disk.WriteFile("run.replay", "parvelle-replay 1\n9 end\n");
		disk.Fill();
		// The new source lies in the scratch directory, outside the full disk, so it can still be
		// written. A replay is copied unchanged, so the comment line of 64 * 1024 = 65536 dots
		// makes the output large while the replay stays valid: the write is what fails, not the
		// parse.
		directory.WriteFile("run.replay", "parvelle-replay 1\n3 Right\n# " + std::string(64 * 1024, '.') + "\n9 end\n");
		const std::string command =
			std::string(ASSET_BUILDER_PATH) + " --game parvelle replay run.replay data/run.replay 2>stderr.txt";
		const int status = std::system(command.c_str());
		// std::system gives a wait status, not an exit code. WEXITSTATUS means something only
		// after a normal exit, so a builder killed by a signal stops the test here.
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), 1);
		const std::string stderrText = directory.ReadFile("stderr.txt");
		EXPECT_TRUE(stderrText.starts_with("asset-builder: Linux failed to write the temporary file")) << stderrText;
		EXPECT_NE(stderrText.find("No space left on device"), std::string::npos) << stderrText;
		// The old asset lacks the "3 Right" line of the new source, so this tells a kept file from
		// a replaced or cut one.
		EXPECT_EQ(directory.ReadFile("data/run.replay"), "parvelle-replay 1\n9 end\n");
		// Nothing but the filler and the asset may be left: a temporary file that outlived the
		// failed write would show up in this list.
		EXPECT_EQ(disk.ListNames(), (std::vector<std::string>{"filler", "run.replay"}));
		EXPECT_FALSE(std::filesystem::exists("brenvik.log"));
	}

	namespace
	{
		// What one run of the builder left behind, copied out because the next run overwrites
		// stderr.txt.
		struct sRun
		{
			// A shell's exit code lies in 0 to 255, so -1 can't be mistaken for one and marks a
			// run that did not exit normally.
			int exitCode = -1;
			std::string stderrText;
		};

		// Writes the source to source.lua, runs the builder on it through the shell and waits for
		// it to end. i_kind goes into the command unquoted, so a caller can put options before the
		// kind, as in "--game boxrunner replay". data/built.bin is not removed between calls.
		sRun RunBuilder(
			const Testing::cScratchDirectory& i_directory, const std::string& i_kind, const std::string& i_source)
		{
			i_directory.WriteFile("source.lua", i_source);
			const std::string command =
				std::string(ASSET_BUILDER_PATH) + " " + i_kind + " source.lua data/built.bin 2>stderr.txt";
			const int status = std::system(command.c_str());
			return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, i_directory.ReadFile("stderr.txt")};
		}
	}

	// A misspelt key built silently: "colour" a white mesh, "statik" a moving collider, "minimumTme"
	// a transition that fires at once; a misspelt required key was reported as missing.
	TEST(AssetBuilderProgram, AKeyNoBuilderReadsFailsTheBuildNamingItsPathAndTheNearestKnownKey)
	{
		// The message is the whole text expected after the source's name. It gives the path to the
		// key, with list positions counted from 1 as Lua does, so the first box is boxes[1]. A
		// suggestion follows when a known key is close: "colour" brings up color, while "author"
		// brings up nothing.
		const struct
		{
			const char* kind;
			const char* source;
			const char* message;
		} cases[] = {
			{"mesh", "return { box = { halfExtents = { 1, 1, 1 }, colour = { 255, 0, 0 } } }",
				"box.colour: unknown key (did you mean color?)"},
			{"mesh", "return { box = { halfExtent = { 1, 1, 1 } } }",
				"box.halfExtent: unknown key (did you mean halfExtents?)"},
			{"mesh", "return { boxes = { { halfExtents = { 1, 1, 1 }, center = { 0, 0, 0, w = 1 } } } }",
				"boxes[1].center.w: unknown key"},
			{"collider", "return { layer = \"world\", statik = true, box = { halfExtents = { 1, 1, 1 } } }",
				"statik: unknown key (did you mean static?)"},
			{"statemachine",
				"return { initialState = \"A\", states = { { name = \"A\", transitions = { { to = \"B\", "
				"minimumTme = 1 } } }, { name = \"B\" } } }",
				"states[1].transitions[1].minimumTme: unknown key (did you mean minimumTime?)"},
			{"collisionlayers", "return { layers = { { name = \"a\", touchs = { \"a\" } } } }",
				"layers[1].touchs: unknown key (did you mean touches?)"},
			{"icon",
				"return { sizes = { 16 }, palette = { { \".\", 0, 0, 0, 0 } }, rows = { \".\" }, author = \"me\" }",
				"author: unknown key"},
			{"sound",
				"return { wave = \"sine\", startFrequency = 440, endFrequency = 440, attack = 0, sustain = 0.1, "
				"decay = 0, volum = 1 }",
				"volum: unknown key (did you mean volume?)"},
			{"sound",
				"return { wave = \"sine\", startFrequency = 440, endFrequency = 440, attack = 0, sustain = 0.1, "
				"decay = 0, volume = 1, [5] = 1 }",
				"[5]: unknown key"},
		};
		const Testing::cScratchDirectory directory;
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.source);
			const sRun run = RunBuilder(directory, c.kind, c.source);
			EXPECT_EQ(run.exitCode, 1);
			EXPECT_EQ(run.stderrText, std::string("asset-builder: source.lua: ") + c.message + "\n");
			// The cases share one directory, so an output written by one of them would also fail
			// those after it.
			EXPECT_FALSE(std::filesystem::exists("data/built.bin"));
		}
	}

	TEST(AssetBuilderProgram, ErrorsAndWarningsNameTheSourceFileAndItsLineWhereLuaKnowsIt)
	{
		const Testing::cScratchDirectory directory;
		// The expression after the plus sign is missing, and Lua notices at the closing brace,
		// which stands on the third line of this text.
		const sRun broken = RunBuilder(directory, "mesh", "return {\n\tbox = { halfExtents = 1 +\n}");
		EXPECT_EQ(broken.exitCode, 1);
		EXPECT_TRUE(broken.stderrText.starts_with("asset-builder: source.lua:3: ")) << broken.stderrText;
		// This source is sound Lua, so the complaint comes from checking its values and has no
		// line to give. It is a warning: the build still succeeds.
		const sRun lonely =
			RunBuilder(directory, "collisionlayers", "return { layers = { { name = \"a\", touches = {} } } }");
		EXPECT_EQ(lonely.exitCode, 0);
		EXPECT_EQ(lonely.stderrText, "asset-builder: warning: source.lua: the layer \"a\" touches nothing\n");
	}

	// The options that let the installed builder serve any game: which game a replay is for, and where the names
	// of other sources start.
	TEST(AssetBuilderProgram, TheGameAndTheSourceFolderComeFromItsOptions)
	{
		const Testing::cScratchDirectory directory;
		std::filesystem::create_directories(directory.GetPath() + "/sources/collision");
		std::filesystem::create_directories(directory.GetPath() + "/sources/meshes");
		// The collider cases give no --layers option, and layer "a" is declared in
		// collision/game.lua alone, so a successful build shows that this file is the one read by
		// default.
		directory.WriteFile(
			"sources/collision/game.lua", "return { layers = { { name = \"a\", touches = { \"a\" } } } }");
		directory.WriteFile("sources/meshes/m.lua", "return { box = { halfExtents = { 1, 1, 1 } } }");
		const std::string collider = "return { layer = \"a\", solid = \"meshes/m.lua\" }";
		// The same collider builds with --sources and fails without it, because meshes/m.lua is
		// then looked for in the current folder, which has no meshes. Exit code 1 is a failed
		// build, 2 a command line the builder doesn't understand. Without --game a replay must
		// start with the engine's own name.
		const struct
		{
			const char* kind;
			std::string source;
			int exitCode;
			const char* stderrPart;
		} cases[] = {
			{"--game boxrunner replay", "boxrunner-replay 1\n5 end\n", 0, ""},
			{"--game boxrunner replay", "parvelle-replay 1\n5 end\n", 1,
				"a replay starts with the line \"boxrunner-replay 1\""},
			{"replay", "brenvik-replay 1\n5 end\n", 0, ""},
			{"--sources sources collider", collider, 0, ""},
			{"collider", collider, 1, "cannot open meshes/m.lua"},
			{"--unknown x mesh", "return {}", 2, "Usage: "},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(c.kind) + ": " + c.source);
			const sRun run = RunBuilder(directory, c.kind, c.source);
			EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
			EXPECT_NE(run.stderrText.find(c.stderrPart), std::string::npos) << run.stderrText;
		}
	}

	// A collider depended on every Lua source, so one edit rebuilt and reloaded every collider.
	TEST(AssetBuilderProgram, ItsDepfileNamesTheSourceAndEveryOtherSourceTheBuildRead)
	{
		const Testing::cScratchDirectory directory;
		const std::string root = directory.GetPath();
		std::filesystem::create_directories(root + "/sources/collision");
		std::filesystem::create_directories(root + "/sources/meshes");
		// The layers file is not called game.lua here, so the collider finds layer "a" only if
		// --layers is obeyed.
		directory.WriteFile(
			"sources/collision/own.lua", "return { layers = { { name = \"a\", touches = { \"a\" } } } }");
		directory.WriteFile("sources/meshes/m.lua", "return { box = { halfExtents = { 1, 1, 1 } } }");
		const struct
		{
			const char* kind;
			const char* source;
			// The other sources as they follow source.lua on the depfile's line: a space before
			// each, full paths, the solid's mesh ahead of the layers file.
			std::string dependencies;
		} cases[] = {
			{"collider", "return { layer = \"a\", solid = \"meshes/m.lua\" }",
				" " + root + "/sources/meshes/m.lua " + root + "/sources/collision/own.lua"},
			{"mesh", "return { box = { halfExtents = { 1, 1, 1 } } }", ""},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.kind);
			// The name given to --layers starts from the --sources folder, not from the current
			// one. Nothing here makes the deps folder, so the builder has to.
			const sRun run = RunBuilder(directory,
				std::string("--sources sources --layers collision/own.lua --depfile deps/built.d ") + c.kind, c.source);
			EXPECT_EQ(run.exitCode, 0) << run.stderrText;
			// One rule in make's form, "target: prerequisites". The paths are absolute although
			// the command gave relative ones.
			EXPECT_EQ(directory.ReadFile("deps/built.d"),
				root + "/data/built.bin: " + root + "/source.lua" + c.dependencies + "\n");
		}
	}
}
