// A records writer that dies between the write and the rename, as a crash or a power cut would
// stop it.
#include <Run/cRecordKeeper.h>
#include <Platform/UserDataFolder.h>
#include <Run/RecordsFile.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// Set in the child alone: its writer dies at the rename, everything before it done.
	std::atomic<bool> s_isRenameFatal = false;
}

// The test program's rename stands in for the C library's in every caller linked into it.
extern "C" int rename(const char* const i_from, const char* const i_to)
{
	if (s_isRenameFatal)
	{
		std::raise(SIGKILL);
	}
	return renameat(AT_FDCWD, i_from, AT_FDCWD, i_to);
}

namespace brenvik
{
	namespace
	{
		TEST(AtomicWriteTest, ARecordsWriterKilledBetweenTheWriteAndTheRenameLeavesTheOldFileWhole)
		{
			Testing::cScratchDirectory directory;
			sRecord record;
			record.splitCount = 3;
			record.bestTime = 30.0f;
			record.finishedRunCount = 1;
			std::snprintf(record.date, sizeof record.date, "2026-12-18");
			record.trace.assign(20000, {1.0f, 2.0f});
			const std::string old = RecordsFile::Format(record);
			directory.WriteFile(cRecordKeeper::RecordsName, old);
			const pid_t child = fork();
			ASSERT_GE(child, 0);
			if (child == 0)
			{
				s_isRenameFatal = true;
				cRecordKeeper keeper;
				keeper.SetFolder(directory.GetPath(), record.splitCount);
				record.bestTime = 20.0f;
				record.trace.resize(10);
				keeper.Start();
				keeper.Keep(record, false, 1);
				keeper.Stop();
				std::_Exit(0);
			}
			int status = 0;
			ASSERT_EQ(waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child got to the rename";
			EXPECT_EQ(directory.ReadFile(cRecordKeeper::RecordsName), old);
			// The next program's start removes what the killed one left half written.
			const auto leftovers = [&directory]
			{
				size_t count = 0;
				for (const auto& entry : std::filesystem::directory_iterator(directory.GetPath()))
				{
					count += entry.path().extension() == ".tmp" ? 1 : 0;
				}
				return count;
			};
			EXPECT_GT(leftovers(), 0u);
			cRecordKeeper next;
			next.SetFolder(directory.GetPath(), record.splitCount);
			sRecord read;
			EXPECT_TRUE(next.Load(read));
			EXPECT_EQ(leftovers(), 0u);
		}

		TEST(UserDataFolderTest, XdgDataHomeChoosesTheFolderAndNewFoldersAreThePlayersAlone)
		{
			Testing::cScratchDirectory directory;
			const char* const previous = std::getenv("XDG_DATA_HOME");
			const std::string saved = previous ? previous : "";
			setenv("XDG_DATA_HOME", directory.GetPath().c_str(), 1);
			std::string folder;
			std::string problem;
			const cOutcome found = Os::FindUserDataFolder("Parvelle", folder, problem);
			previous ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
			ASSERT_EQ(found, Outcomes::Success) << problem;
			EXPECT_EQ(folder, directory.GetPath() + "/parvelle");
			ASSERT_EQ(Os::MakePrivateFolder(folder + "/inner", problem), Outcomes::Success) << problem;
			struct stat status = {};
			ASSERT_EQ(stat(folder.c_str(), &status), 0);
			EXPECT_EQ(status.st_mode & 0777, 0700u);
		}
	}
}
