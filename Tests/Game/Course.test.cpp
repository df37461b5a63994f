// The course played whole by the real program from recorded replays: what the log says of the
// runs is exact, as a replay is deterministic down to the step.
#include "cGameDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	namespace
	{
		// Plays i_replay with no display in the current directory; the program's exit code.
		int PlayWithoutDisplay(const std::string& i_replay)
		{
			const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PARVELLE_PATH +
				" --no-records --headless --replay " + i_replay + " 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		// The lines the game wrote about runs (checkpoints, falls, restarts, goals), in order.
		std::vector<std::string> RunLines(const std::string& i_log)
		{
			std::vector<std::string> lines;
			std::istringstream stream(i_log);
			for (std::string line; std::getline(stream, line);)
			{
				if (line.starts_with("Parvelle: ") && !line.starts_with("Parvelle: arrows"))
				{
					lines.push_back(line);
				}
			}
			return lines;
		}
	}

	// The one test that pins the demo's times: every other test of it checks what its run did, not when.
	TEST(Course, TheFullCourseReplayReachesTheGoalThroughEveryCheckpointWithNoFall)
	{
		const Testing::cGameDirectory directory;
		ASSERT_EQ(PlayWithoutDisplay("data/replays/full-course.replay"), 0) << directory.ReadFile("stderr.txt");
		const std::vector<std::string> expected = {
			"Parvelle: checkpoint 1 reached at 5.40 s",
			"Parvelle: checkpoint 2 reached at 14.20 s",
			"Parvelle: checkpoint 3 reached at 20.63 s",
			"Parvelle: run 1 reached the goal in 23.15 s with 0 falls (best time of this session: 23.15 s, a new best)",
		};
		EXPECT_EQ(RunLines(directory.ReadFile("brenvik.log")), expected);
	}

	// A replay of keys alone plays in the continuous world it was recorded in, so its log stays as it was.
	TEST(Course, FallsAndRestartsAreCountedPerRunAndOnlyAFasterRunIsANewBest)
	{
		const Testing::cGameDirectory directory;
		ASSERT_EQ(PlayWithoutDisplay(COURSE_REPLAYS_DIR "/falls-and-restarts.replay"), 0)
			<< directory.ReadFile("stderr.txt");
		// The restart's return to the start is no fall and finishes no run; the second run's fall
		// is its own first, and its slower time leaves the best as it was, with no suffix.
		const std::vector<std::string> expected = {
			"Parvelle: fell at 1.80 s (fall 1 of this run)",
			"Parvelle: the run was restarted",
			"Parvelle: checkpoint 1 reached at 5.40 s",
			"Parvelle: checkpoint 2 reached at 18.88 s",
			"Parvelle: checkpoint 3 reached at 29.42 s",
			"Parvelle: run 1 reached the goal in 31.93 s with 0 falls (best time of this session: 31.93 s, a new best)",
			"Parvelle: fell at 1.80 s (fall 1 of this run)",
			"Parvelle: checkpoint 1 reached at 8.22 s",
			"Parvelle: checkpoint 2 reached at 21.88 s",
			"Parvelle: checkpoint 3 reached at 35.68 s",
			"Parvelle: run 2 reached the goal in 38.20 s with 1 falls (best time of this session: 31.93 s)",
		};
		EXPECT_EQ(RunLines(directory.ReadFile("brenvik.log")), expected);
	}
}
