// The watch of a folder tree: files finished in it, by a write or by a rename into place as the
// asset builder does, are told by their paths under the folder's name.
#include <Platform/cFileWatch.h>
#include <Platform/Log.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		// What the watch tells until every expected path was told or five seconds passed (some
		// systems tell a little late); fails the test if one call tells a path twice.
		std::vector<std::string> TakeUntil(cFileWatch& io_watch, const std::set<std::string>& i_expected)
		{
			std::vector<std::string> told;
			for (int tries = 0; tries < 250; ++tries)
			{
				std::vector<std::string> paths;
				io_watch.TakeChanges(paths);
				EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
				told.insert(told.end(), paths.begin(), paths.end());
				if (std::all_of(i_expected.begin(), i_expected.end(),
						[&](const std::string& i_path)
						{ return std::find(told.begin(), told.end(), i_path) != told.end(); }))
				{
					break;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return told;
		}
	}

	TEST(FileWatch, TellsFilesFinishedAnywhereUnderTheFolderAndRenamesIntoPlace)
	{
		const Testing::cScratchDirectory directory;
		std::filesystem::create_directories("data/shaders/fragment");
		std::filesystem::create_directories("data/meshes");
		directory.WriteFile("data/meshes/player.meshbin", "old");
		cFileWatch watch;
		ASSERT_TRUE(watch.Start("data"));
		EXPECT_TRUE(watch.IsWatching());

		directory.WriteFile("data/meshes/player.meshbin", "new");
		directory.WriteFile("data/shaders/fragment/tint_goal.shader", "one");
		directory.WriteFile("data/shaders/fragment/tint_goal.shader", "two");
		for (const std::string path : {"data/gate.fsmbin", "data/meshes/goal.meshbin"})
		{
			directory.WriteFile(path + ".partial", "built");
			ASSERT_EQ(std::rename((path + ".partial").c_str(), path.c_str()), 0);
		}
		const std::set<std::string> expected = {"data/meshes/player.meshbin", "data/shaders/fragment/tint_goal.shader",
			"data/gate.fsmbin", "data/meshes/goal.meshbin"};
		const std::vector<std::string> told = TakeUntil(watch, expected);
		for (const std::string& path : expected)
		{
			EXPECT_NE(std::find(told.begin(), told.end(), path), told.end()) << path;
		}
		// Folders are no files.
		EXPECT_EQ(std::find(told.begin(), told.end(), "data/meshes"), told.end());

		watch.Stop();
		EXPECT_FALSE(watch.IsWatching());
		directory.WriteFile("data/meshes/player.meshbin", "after");
		std::vector<std::string> afterStop;
		watch.TakeChanges(afterStop);
		EXPECT_TRUE(afterStop.empty());
	}

	// A folder made after the start, or one that a build replaces: removed, then made again in
	// place or a new one renamed into place. The watch says so in the log, tells the files already
	// in the new folder and goes on telling those finished in it.
	TEST(FileWatch, AFolderMadeAfterTheStartOrRemovedAndMadeAgainIsWatched)
	{
		const Testing::cScratchDirectory directory;
		Log::EnsureOpen();
		std::filesystem::create_directories("data/meshes/sub");
		cFileWatch watch;
		ASSERT_TRUE(watch.Start("data"));
		Testing::cLogCapture capture;
		const struct
		{
			const char* folder;
			bool isRemovedFirst;
			bool isRenamedIntoPlace;
		} cases[] = {
			{"data/textures", false, false},
			{"data/meshes", true, false},
			{"data/meshes", true, true},
		};
		for (const auto& c : cases)
		{
			const std::string folder = c.folder;
			const std::string removed =
				"File watch: the folder " + folder + " was removed; it is watched again if it is made again";
			if (c.isRemovedFirst && !Testing::CanAWatchedFolderBeRemoved)
			{
				continue;
			}
			if (c.isRemovedFirst)
			{
				std::filesystem::remove_all(folder);
				for (int tries = 0; tries < 250 && !std::ranges::count(capture.GetLines(), removed); ++tries)
				{
					std::vector<std::string> paths;
					watch.TakeChanges(paths);
					std::this_thread::sleep_for(std::chrono::milliseconds(20));
				}
			}
			const std::string made = c.isRenamedIntoPlace ? folder + ".partial" : folder;
			std::filesystem::create_directories(made + "/sub");
			directory.WriteFile(made + "/sub/early.meshbin", "built");
			if (c.isRenamedIntoPlace)
			{
				std::filesystem::rename(made, folder);
			}
			const std::string early = folder + "/sub/early.meshbin";
			const std::string late = folder + "/sub/late.meshbin";
			EXPECT_EQ(std::ranges::count(TakeUntil(watch, {early}), early), 1) << folder;
			directory.WriteFile(late, "built");
			EXPECT_EQ(std::ranges::count(TakeUntil(watch, {late}), late), 1) << folder;

			const std::vector<std::string> lines = capture.GetLines();
			EXPECT_EQ(std::ranges::count(lines, removed), c.isRemovedFirst ? 1 : 0) << testing::PrintToString(lines);
			EXPECT_EQ(
				std::ranges::count(lines, "File watch: the folder " + folder + " was made; it is watched from now on"),
				1)
				<< testing::PrintToString(lines);
			capture.Clear();
		}
	}

	TEST(FileWatch, AFolderThatIsNotThereFailsTheStartWithOneLineNamingIt)
	{
		const Testing::cScratchDirectory directory;
		// The log's first line opens its file, which is no part of the start.
		Log::EnsureOpen();
		const Testing::cLogCapture capture;
		cFileWatch watch;
		EXPECT_FALSE(watch.Start("data"));
		EXPECT_FALSE(watch.IsWatching());
		const std::vector<std::string> lines = capture.GetLines();
		ASSERT_EQ(lines.size(), 1u) << lines.back();
		EXPECT_NE(lines[0].find("folder data"), std::string::npos) << lines[0];
	}
}
