// The move of the records of before courses killed before each of its links and unlinks, as a
// crash or a power cut would stop it: nothing is lost, and the next start finishes the move.
#include "../cOldRecordsHome.h"

#include <Run/CourseRecordsFolder.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// Set in a child alone: it dies at this call of link or unlink, counted from 1, before making it.
	std::atomic<int> s_callsBeforeKill = 0;

	void DieAtTheChosenCall()
	{
		if (s_callsBeforeKill > 0 && --s_callsBeforeKill == 0)
		{
			std::raise(SIGKILL);
		}
	}
}

// The test program's link and unlink stand in for the C library's in every caller linked into it.
extern "C" int link(const char* const i_from, const char* const i_to)
{
	DieAtTheChosenCall();
	return linkat(AT_FDCWD, i_from, AT_FDCWD, i_to, 0);
}

extern "C" int unlink(const char* const i_path)
{
	DieAtTheChosenCall();
	return unlinkat(AT_FDCWD, i_path, 0);
}

namespace brenvik
{
	namespace
	{
		TEST(KilledRecordsMoveTest, AMoveKilledAtAnyPointLosesNothingAndTheNextStartFinishesIt)
		{
			bool hasFinished = false;
			for (int call = 1; !hasFinished; ++call)
			{
				SCOPED_TRACE("killed at call " + std::to_string(call));
				ASSERT_LT(call, 20) << "a move of two files takes four calls";
				const Testing::cOldRecordsHome home;
				const pid_t child = fork();
				ASSERT_GE(child, 0);
				if (child == 0)
				{
					s_callsBeforeKill = call;
					CourseRecordsFolder::MoveOldRecords(home.GetPath());
					std::_Exit(0);
				}
				int status = 0;
				ASSERT_EQ(waitpid(child, &status, 0), child);
				hasFinished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
				ASSERT_TRUE(hasFinished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));
				home.ExpectEachFileWholeSomewhere();
				Testing::cLogCapture log;
				CourseRecordsFolder::MoveOldRecords(home.GetPath());
				home.ExpectMovedWhole();
				EXPECT_EQ(log.HasLine(home.GetMovedLine()), !hasFinished);
			}
		}
	}
}
