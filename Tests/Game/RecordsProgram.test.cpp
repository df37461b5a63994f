// The records across program runs: a second run starts from the first one's record, a slower
// run leaves it as it was, and the best run's replay proves its time through --verify.
#include "cGameDirectory.h"
#include "ReplayKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	namespace
	{
		// Where the program keeps the default course's records in the data home records/, from its directory.
		constexpr const char* CourseFolder = "records/courses/rooftops/";
		constexpr const char* RecordsPath = "records/courses/rooftops/records";

		// The program in the current directory with no display and its records in i_folder; its exit code.
		int RunProgram(const std::string& i_folder, const std::string& i_arguments)
		{
			const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY PARVELLE_DATA_HOME='" + i_folder + "' " +
				PARVELLE_PATH + " " + i_arguments + " >stdout.txt 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		std::vector<std::string> LinesStartingWith(const std::string& i_text, const std::string& i_start)
		{
			std::vector<std::string> lines;
			std::istringstream stream(i_text);
			for (std::string line; std::getline(stream, line);)
			{
				if (line.starts_with(i_start))
				{
					lines.push_back(line);
				}
			}
			return lines;
		}

		// The records file without the lines a finished run always changes.
		std::string WithoutRunCount(const std::string& i_records)
		{
			std::string kept;
			std::istringstream stream(i_records);
			for (std::string line; std::getline(stream, line);)
			{
				if (!line.starts_with("runs ") && !line.starts_with("checksum "))
				{
					kept += line + "\n";
				}
			}
			return kept;
		}

		// The path, from the program's directory, of the replay the records in records/ name.
		std::string BestReplayPath(const Testing::cGameDirectory& i_directory)
		{
			const std::vector<std::string> lines = LinesStartingWith(i_directory.ReadFile(RecordsPath), "replay ");
			return lines.empty() ? std::string() : std::string(CourseFolder) + lines[0].substr(7);
		}

		// "22.82" of "... reached the goal in 22.82 s ...".
		std::string GoalTime(const std::string& i_goalLine)
		{
			const size_t start = i_goalLine.find(" in ") + 4;
			return i_goalLine.substr(start, i_goalLine.find(" s", start) - start);
		}

		struct sDemoPlayed
		{
			std::vector<std::string> goals;
			// The records it left, the path of their replay from the program's directory and its text.
			std::string records;
			std::string replayPath;
			std::string replay;
		};

		// The demo's whole course played once into the data home records/ in a small window (the runs are long, and
		// what is tested here is not drawn).
		sDemoPlayed PlayTheDemo(const Testing::cGameDirectory& i_directory)
		{
			i_directory.WriteFile("settings.ini", "resolutionWidth = 96\nresolutionHeight = 54\n");
			EXPECT_EQ(RunProgram(i_directory.GetPath() + "/records",
						  "--headless --keep-records --replay data/replays/full-course.replay"),
				0)
				<< i_directory.ReadFile("stderr.txt");
			sDemoPlayed played;
			played.goals = LinesStartingWith(i_directory.ReadFile("brenvik.log"), "Parvelle: run 1 reached the goal");
			played.records = i_directory.ReadFile(RecordsPath);
			played.replayPath = BestReplayPath(i_directory);
			played.replay = i_directory.ReadFile(played.replayPath);
			return played;
		}

		TEST(RecordsProgram, TheNextRunStartsFromTheRecordASlowerRunLeavesItAndTheBestReplayVerifiesItsTime)
		{
			const Testing::cGameDirectory directory;
			const std::string folder = directory.GetPath() + "/records";
			const auto [goals, records, replayPath, replay] = PlayTheDemo(directory);
			ASSERT_EQ(goals.size(), 1u);
			ASSERT_FALSE(records.empty());
			EXPECT_TRUE(LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: best time on record").empty());

			ASSERT_EQ(
				RunProgram(folder, "--headless --keep-records --replay " COURSE_REPLAYS_DIR "/falls-and-restarts.replay"),
				0)
				<< directory.ReadFile("stderr.txt");
			const std::string date = LinesStartingWith(records, "date ").at(0).substr(5);
			const std::vector<std::string> first = LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: ");
			ASSERT_FALSE(first.empty());
			EXPECT_EQ(first[0], "Parvelle: best time on record: " + GoalTime(goals[0]) + " s (" + date + ")");
			// Both of its runs were slower: only the count of finished runs moved.
			EXPECT_EQ(WithoutRunCount(directory.ReadFile(RecordsPath)), WithoutRunCount(records));
			EXPECT_EQ(LinesStartingWith(directory.ReadFile(RecordsPath), "runs "), std::vector<std::string>{"runs 3"});
			EXPECT_EQ(directory.ReadFile(replayPath), replay);

			EXPECT_EQ(RunProgram(folder, "--verify " + replayPath), 0) << directory.ReadFile("stderr.txt");
			EXPECT_EQ(directory.ReadFile("stdout.txt"), goals[0] + "\n");
			// A check changes no record.
			EXPECT_EQ(LinesStartingWith(directory.ReadFile(RecordsPath), "runs "), std::vector<std::string>{"runs 3"});
		}

		// Two programs started at once on one records folder, each in its own directory (its log); waits for both.
		void RunTogether(
			const std::string& i_folder, const std::string (&i_directories)[2], const std::string (&i_replays)[2])
		{
			std::string command;
			for (size_t i = 0; i < 2; ++i)
			{
				command += "(cd '" + i_directories[i] + "' && env -u DISPLAY -u WAYLAND_DISPLAY PARVELLE_DATA_HOME='" +
					i_folder + "' " + PARVELLE_PATH + " --headless --replay " + i_replays[i] +
					" --keep-records >stdout.txt 2>stderr.txt) & ";
			}
			ASSERT_EQ(std::system((command + "wait").c_str()), 0);
		}

		// The one that ends later once wrote what it read at its start over the other's better record.
		TEST(RecordsProgram, TwoProgramsOnOneRecordsFolderKeepTheBetterBestAndEveryRun)
		{
			const Testing::cGameDirectory first;
			const Testing::cGameDirectory second;
			const std::string directories[2] = {first.GetPath(), second.GetPath()};
			const std::string folder = second.GetPath() + "/records";
			for (const Testing::cGameDirectory* const directory : {&first, &second})
			{
				directory->WriteFile("settings.ini", "resolutionWidth = 96\nresolutionHeight = 54\n");
			}
			// The whole course once, and the slower runs in three times its steps.
			RunTogether(folder, directories,
				{"data/replays/full-course.replay", COURSE_REPLAYS_DIR "/falls-and-restarts.replay"});
			const std::vector<std::string> goals =
				LinesStartingWith(first.ReadFile("brenvik.log"), "Parvelle: run 1 reached the goal");
			ASSERT_EQ(goals.size(), 1u);
			const std::string records = second.ReadFile(RecordsPath);
			char best[32];
			std::snprintf(best, sizeof best, "%.2f", std::stod(LinesStartingWith(records, "best ").at(0).substr(5)));
			EXPECT_EQ(best, GoalTime(goals[0]));
			EXPECT_EQ(LinesStartingWith(records, "runs "), std::vector<std::string>{"runs 3"});
			const std::string replayPath = BestReplayPath(second);
			EXPECT_EQ(RunProgram(folder, "--verify " + replayPath), 0) << second.ReadFile("stderr.txt");
			EXPECT_EQ(second.ReadFile("stdout.txt"), goals[0] + "\n");

			// One that only shows or hides the ghost, ending last, keeps the other's runs.
			second.WriteFile("ghost.replay", "parvelle-replay 1\n10 G\n11\n9000 end\n");
			RunTogether(folder, directories, {COURSE_REPLAYS_DIR "/falls-and-restarts.replay", "ghost.replay"});
			const std::string after = second.ReadFile(RecordsPath);
			EXPECT_EQ(LinesStartingWith(after, "runs "), std::vector<std::string>{"runs 5"});
			EXPECT_EQ(LinesStartingWith(after, "ghost "), std::vector<std::string>{"ghost hidden"});
			EXPECT_EQ(LinesStartingWith(after, "best "), LinesStartingWith(records, "best "));
		}

		// Someone else's run, the shipped demo's included, is no record of the player's: it is neither shown
		// against the record nor kept, unless asked.
		TEST(RecordsProgram, AReplayOrAVerifyLeavesTheRecordsAloneUnlessKeepRecordsIsGiven)
		{
			const Testing::cGameDirectory directory;
			directory.WriteFile("settings.ini", "resolutionWidth = 96\nresolutionHeight = 54\n");
			const std::string folder = directory.GetPath() + "/records";
			// The player's record: slower than the demo's run.
			ASSERT_EQ(
				RunProgram(folder, "--headless --keep-records --replay " COURSE_REPLAYS_DIR "/falls-and-restarts.replay"),
				0)
				<< directory.ReadFile("stderr.txt");
			const std::string records = directory.ReadFile(RecordsPath);
			const std::string replayPath = BestReplayPath(directory);
			const std::string replay = directory.ReadFile(replayPath);
			ASSERT_FALSE(records.empty());
			ASSERT_FALSE(replay.empty());
			for (const char* const arguments :
				{"--headless --replay data/replays/full-course.replay", "--verify data/replays/full-course.replay"})
			{
				SCOPED_TRACE(arguments);
				ASSERT_EQ(RunProgram(folder, arguments), 0) << directory.ReadFile("stderr.txt");
				EXPECT_EQ(directory.ReadFile(RecordsPath), records);
				EXPECT_EQ(directory.ReadFile(replayPath), replay);
				EXPECT_TRUE(
					LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: best time on record").empty());
			}
			ASSERT_EQ(RunProgram(folder, "--headless --keep-records --replay data/replays/full-course.replay"), 0);
			EXPECT_NE(directory.ReadFile(RecordsPath), records);
			EXPECT_NE(directory.ReadFile(BestReplayPath(directory)), replay);
			EXPECT_FALSE(
				LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: best time on record").empty());
		}

		// A data home as a program of before courses left it is rooftops', whichever course the next program plays;
		// a record of one course never shows on another.
		TEST(RecordsProgram, RecordsOfBeforeCoursesBecomeRooftopsAndOneCoursesRecordNeverShowsOnAnother)
		{
			// A second course that rooftops' replays play on: rooftops under another name.
			const Testing::cGameDirectory directory(Testing::cGameDirectory::eData::Copied);
			directory.WriteDataFile(
				"courses/elsewhere.coursebin", directory.ReadFile("data/courses/rooftops.coursebin"));
			const std::string folder = directory.GetPath() + "/records";
			const auto [goals, records, replayPath, replay] = PlayTheDemo(directory);
			ASSERT_EQ(goals.size(), 1u);
			ASSERT_FALSE(replay.empty());
			// The layout of before: the records and their replay in the data home itself.
			const std::string replayName = replayPath.substr(replayPath.rfind('/') + 1);
			std::filesystem::rename(directory.GetPath() + "/" + RecordsPath, folder + "/records");
			std::filesystem::rename(directory.GetPath() + "/" + replayPath, folder + "/" + replayName);
			std::filesystem::remove_all(folder + "/courses");

			ASSERT_EQ(RunProgram(folder,
						  "--course elsewhere --headless --keep-records --replay " COURSE_REPLAYS_DIR
						  "/falls-and-restarts.replay"),
				0)
				<< directory.ReadFile("stderr.txt");
			const std::string log = directory.ReadFile("brenvik.log");
			EXPECT_EQ(LinesStartingWith(log, "Parvelle: the records in "),
				std::vector<std::string>{"Parvelle: the records in " + folder +
					" are of the course rooftops and were moved to " + folder + "/courses/rooftops"});
			EXPECT_TRUE(LinesStartingWith(log, "Parvelle: best time on record").empty());
			EXPECT_EQ(directory.ReadFile(RecordsPath), records);
			EXPECT_EQ(directory.ReadFile(replayPath), replay);
			EXPECT_FALSE(std::filesystem::exists(folder + "/records"));
			const std::string elsewhere = directory.ReadFile("records/courses/elsewhere/records");
			EXPECT_EQ(LinesStartingWith(elsewhere, "runs "), std::vector<std::string>{"runs 2"});
			// Its own best, the slower runs' time, with rooftops' faster one on record.
			EXPECT_NE(LinesStartingWith(elsewhere, "best "), LinesStartingWith(records, "best "));

			ASSERT_EQ(RunProgram(folder,
						  "--headless --keep-records --replay " COURSE_REPLAYS_DIR "/falls-and-restarts.replay"),
				0)
				<< directory.ReadFile("stderr.txt");
			const std::vector<std::string> first = LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: ");
			ASSERT_FALSE(first.empty());
			EXPECT_EQ(first[0],
				"Parvelle: best time on record: " + GoalTime(goals[0]) + " s (" +
					LinesStartingWith(records, "date ").at(0).substr(5) + ")");
			EXPECT_EQ(directory.ReadFile("records/courses/elsewhere/records"), elsewhere);
		}

		// A replay counts paused passes as steps, so the best run's replay is cut by them too: with a pause
		// before the run and one during it, the best run's replay still ends after the goal's step and proves its time.
		TEST(RecordsProgram, TheBestReplayOfASessionWithPausesVerifiesToTheRunsTime)
		{
			const Testing::cGameDirectory directory;
			directory.WriteFile("settings.ini", "resolutionWidth = 96\nresolutionHeight = 54\n");
			Testing::sReplayKeys keys = Testing::ParseReplayKeys(directory.ReadFile("data/replays/full-course.replay"));
			ASSERT_GT(keys.keysFrom.begin()->first, 3u) << "the run starts after the pause before it";
			// During the run: where the first line holds on until the next.
			const uint64_t inRun = std::next(keys.keysFrom.begin())->first - 3;
			ASSERT_GT(inRun, keys.keysFrom.begin()->first + 1);
			constexpr uint64_t PausedPasses = 40;
			Testing::PauseAt(keys, inRun, PausedPasses);
			Testing::PauseAt(keys, 1, PausedPasses);
			directory.WriteFile("paused.replay", Testing::FormatReplayKeys(keys));
			const std::string folder = directory.GetPath() + "/records";
			ASSERT_EQ(RunProgram(folder, "--headless --keep-records --replay paused.replay"), 0)
				<< directory.ReadFile("stderr.txt");
			const std::vector<std::string> goals =
				LinesStartingWith(directory.ReadFile("brenvik.log"), "Parvelle: run 1 reached the goal");
			ASSERT_EQ(goals.size(), 1u);

			EXPECT_EQ(RunProgram(folder, "--verify " + BestReplayPath(directory)), 0) << directory.ReadFile("stderr.txt");
			EXPECT_EQ(directory.ReadFile("stdout.txt"), goals[0] + "\n");
		}

		// A run begun by R while paused, after a long wait: its replay starts at that R, paused passes counted, and
		// is no longer than the run.
		TEST(RecordsProgram, TheBestReplayOfARunBegunByRWhilePausedIsThatRunAlone)
		{
			const Testing::cGameDirectory directory;
			directory.WriteFile("settings.ini", "resolutionWidth = 96\nresolutionHeight = 54\n");
			const Testing::sReplayKeys demo =
				Testing::ParseReplayKeys(directory.ReadFile("data/replays/full-course.replay"));
			// A run begun, the player standing, P; R while paused restarts and resumes.
			Testing::sReplayKeys keys{demo.header, {{1, " Right"}, {3, ""}}, 0};
			constexpr uint64_t Pause = 3000;
			constexpr uint64_t Restart = Pause + 40;
			Testing::PressKeyAt(keys, Pause, "P");
			Testing::PressKeyAt(keys, Restart, "R");
			// After the respawn and the drop onto the roof.
			constexpr uint64_t DemoStart = Restart + 60;
			for (const auto& [step, held] : demo.keysFrom)
			{
				keys.keysFrom[DemoStart + step] = held;
			}
			keys.endStep = DemoStart + demo.endStep;
			directory.WriteFile("session.replay", Testing::FormatReplayKeys(keys));
			const std::string folder = directory.GetPath() + "/records";
			ASSERT_EQ(RunProgram(folder, "--headless --keep-records --replay session.replay"), 0)
				<< directory.ReadFile("stderr.txt");
			const std::string log = directory.ReadFile("brenvik.log");
			ASSERT_EQ(LinesStartingWith(log, "Parvelle: the game was paused").size(), 1u) << log;
			const std::vector<std::string> goals = LinesStartingWith(log, "Parvelle: run 1 reached the goal");
			ASSERT_EQ(goals.size(), 1u);

			const std::string best = directory.ReadFile(BestReplayPath(directory));
			const Testing::sReplayKeys cut = Testing::ParseReplayKeys(best);
			ASSERT_FALSE(cut.keysFrom.empty()) << best;
			EXPECT_EQ(cut.keysFrom.begin()->first, 1u) << best;
			EXPECT_EQ(cut.keysFrom.begin()->second, " R +GamepadBack") << best;
			EXPECT_LE(cut.endStep, demo.endStep + (DemoStart - Restart)) << best;
			EXPECT_EQ(RunProgram(folder, "--verify " + BestReplayPath(directory)), 0)
				<< directory.ReadFile("stderr.txt");
			EXPECT_EQ(directory.ReadFile("stdout.txt"), goals[0] + "\n");
		}

		TEST(RecordsProgram, VerifyExitsWith3WhenNoRunReachesTheGoalAnd2ForAFileThatIsNoReplay)
		{
			const Testing::cGameDirectory directory;
			directory.WriteFile("short.replay", "parvelle-replay 1\n20 Right\n120 end\n");
			EXPECT_EQ(RunProgram(directory.GetPath() + "/records", "--verify short.replay"), 3)
				<< directory.ReadFile("stderr.txt");
			EXPECT_EQ(directory.ReadFile("stdout.txt"), "");
			directory.WriteFile("not.replay", "best 1\n");
			EXPECT_EQ(RunProgram(directory.GetPath() + "/records", "--verify not.replay"), 2);
			EXPECT_EQ(RunProgram(directory.GetPath() + "/records", "--no-records --verify"), 2);
		}
	}
}
