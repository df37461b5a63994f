// A writer that dies between the write and the rename, as a crash or a power cut would stop it.
#include <Platform/FileWriting.h>
#include <Platform/UserDataFolder.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		void DieBeforeTheRename(const char*)
		{
			std::raise(SIGKILL);
		}

		TEST(AtomicWriteTest, AWriterKilledBetweenTheWriteAndTheRenameLeavesTheOldFileWhole)
		{
			Testing::cScratchDirectory directory;
			const std::string old(100000, 'o');
			directory.WriteFile("records", old);
			const std::string path = directory.GetPath() + "/records";
			const pid_t child = fork();
			ASSERT_GE(child, 0);
			if (child == 0)
			{
				Os::SetBeforeReplaceHook(&DieBeforeTheRename);
				const std::string replacement(50000, 'n');
				std::string problem;
				Os::WriteFileAtomically(path.c_str(), replacement.data(), replacement.size(), problem);
				std::_Exit(0);
			}
			int status = 0;
			ASSERT_EQ(waitpid(child, &status, 0), child);
			ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child got to the rename";
			EXPECT_EQ(directory.ReadFile("records"), old);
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
