// The program without a display: the unattended runs that tests and benchmarks use.
#include "cGameDirectory.h"
#include "ScreenshotFile.h"

#include <Support/cScratchDirectory.h>
#include <Support/Posix/cFullDisk.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		// Runs the program in the current directory with no display at all; its exit code. The
		// user's folders are under the current directory, should a run not find data/ there.
		int RunWithoutDisplay(const char* const i_arguments)
		{
			const std::string command =
				std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME "
							"HOME=\"$PWD/home\" ") +
				PARVELLE_PATH + " --no-records " + i_arguments + " 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		// i_replay with each key renamed as i_names says; word by word, and not in the comments.
		std::string RenameKeys(
			const std::string& i_replay, const std::vector<std::pair<std::string, std::string>>& i_names)
		{
			std::string replay;
			size_t start = 0;
			while (start < i_replay.size())
			{
				const size_t end = std::min(i_replay.find('\n', start), i_replay.size());
				std::string line = i_replay.substr(start, end - start);
				start = end + 1;
				if (!line.starts_with("#"))
				{
					for (const auto& [from, to] : i_names)
					{
						for (size_t at = line.find(" " + from); at != std::string::npos;
							 at = line.find(" " + from, at + 1))
						{
							const size_t after = at + 1 + from.size();
							if (after == line.size() || line[after] == ' ')
							{
								line.replace(at + 1, from.size(), to);
							}
						}
					}
				}
				replay += line + "\n";
			}
			return replay;
		}

		// The lines of i_log that contain i_word.
		std::string LinesWith(const std::string& i_log, const std::string& i_word)
		{
			std::string lines;
			for (size_t lineStart = 0; lineStart < i_log.size();)
			{
				const size_t lineEnd = i_log.find('\n', lineStart) + 1;
				const std::string line = i_log.substr(lineStart, lineEnd - lineStart);
				lines += line.find(i_word) != std::string::npos ? line : "";
				lineStart = lineEnd;
			}
			return lines;
		}

		// A replay's step lines: what is left once its first line and the lines of what it pinned are gone.
		std::string StepLines(const std::string& i_replay)
		{
			std::string steps;
			size_t start = i_replay.find('\n') + 1;
			while (start > 0 && start < i_replay.size())
			{
				const size_t end = i_replay.find('\n', start);
				const std::string line = i_replay.substr(start, end - start + 1);
				if (!line.starts_with("keys ") && !line.starts_with("set "))
				{
					steps += line;
				}
				start = end + 1;
			}
			return steps;
		}

		// This process's environment with the user's folders under the current directory, as
		// RunWithoutDisplay has them; made before a fork, since the child may not allocate.
		std::vector<std::string> MakeScratchHomeEnvironment()
		{
			std::vector<std::string> environment{"HOME=" + std::filesystem::current_path().string() + "/home"};
			for (char** variable = environ; *variable != nullptr; ++variable)
			{
				const std::string entry = *variable;
				const std::string name = entry.substr(0, entry.find('='));
				if (name != "HOME" && name != "XDG_CONFIG_HOME" && name != "XDG_STATE_HOME" && name != "XDG_DATA_HOME")
				{
					environment.push_back(entry);
				}
			}
			return environment;
		}

		// Starts the program headless in the current directory with i_arguments after its own, its
		// standard error on i_errorDescriptor (-1: inherited); its process id.
		pid_t StartHeadless(const int i_errorDescriptor = -1, const std::vector<const char*>& i_arguments = {})
		{
			const std::vector<std::string> environment = MakeScratchHomeEnvironment();
			std::vector<char*> arguments{
				const_cast<char*>(PARVELLE_PATH), const_cast<char*>("--no-records"), const_cast<char*>("--headless")};
			for (const char* const argument : i_arguments)
			{
				arguments.push_back(const_cast<char*>(argument));
			}
			arguments.push_back(nullptr);
			std::vector<char*> entries;
			for (const std::string& entry : environment)
			{
				entries.push_back(const_cast<char*>(entry.c_str()));
			}
			entries.push_back(nullptr);
			const pid_t program = fork();
			if (program == 0)
			{
				if (i_errorDescriptor >= 0)
				{
					dup2(i_errorDescriptor, STDERR_FILENO);
				}
				execve(PARVELLE_PATH, arguments.data(), entries.data());
				_exit(127);
			}
			return program;
		}

		// The exit code, or 128 + the signal that ended it; -1 (and the program killed) when
		// it did not end within 30 s.
		int WaitForExit(const pid_t i_program)
		{
			for (int tries = 0; tries < 1500; ++tries)
			{
				int status = 0;
				if (waitpid(i_program, &status, WNOHANG) == i_program)
				{
					return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			kill(i_program, SIGKILL);
			waitpid(i_program, nullptr, 0);
			return -1;
		}

		// Until the loop has run: its first pass puts the start-up's last line in the file.
		bool WaitForLine(const Testing::cScratchDirectory& i_directory, const std::string& i_line)
		{
			for (int tries = 0; tries < 1500; ++tries)
			{
				if (i_directory.ReadFile("brenvik.log").find(i_line + "\n") != std::string::npos)
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return false;
		}

		uint32_t ReadBigEndian32(const std::string& i_bytes, const size_t i_offset)
		{
			uint32_t value = 0;
			for (size_t i = 0; i < 4; ++i)
			{
				value = (value << 8) | static_cast<uint8_t>(i_bytes[i_offset + i]);
			}
			return value;
		}
	}

	TEST(Headless, ARunOfSomeFramesEndsByItselfAndLeavesItsLogAndScreenshot)
	{
		const Testing::cGameDirectory directory;
		ASSERT_EQ(RunWithoutDisplay("--headless --frames 30 --screenshot shot.png"), 0)
			<< directory.ReadFile("stderr.txt");
		const std::string log = directory.ReadFile("brenvik.log");
		EXPECT_EQ(log.substr(0, log.find('\n')), "Opened log file \"brenvik.log\"");
		EXPECT_TRUE(log.ends_with("\nClosing log file\n")) << log;
		const std::string png = directory.ReadFile("shot.png");
		ASSERT_GE(png.size(), 24u);
		EXPECT_EQ(png.substr(1, 3), "PNG");
		// The header chunk's width and height.
		EXPECT_EQ(ReadBigEndian32(png, 16), 960u);
		EXPECT_EQ(ReadBigEndian32(png, 20), 540u);
	}

	// The options that test and replay start straight into the run, Escape ending it; --title starts at the title
	// whatever else is given, and Escape there ends the program at once with exit code 0.
	TEST(Headless, TheProgramStartsAtTheTitleOnlyWhenAskedOrStartedAsAPlayerStartsIt)
	{
		const Testing::cGameDirectory directory;
		directory.WriteFile("escape.replay", "parvelle-replay 1\n5 Escape\n6\n600 end\n");
		const struct
		{
			const char* arguments;
			bool isAtTitle;
		} starts[] = {
			{"--headless --replay escape.replay", false},
			{"--headless --frames 20 --course rooftops", false},
			{"--title --headless --replay escape.replay", true},
			{"--title --headless --frames 20 --course rooftops", true},
		};
		for (const auto& start : starts)
		{
			ASSERT_EQ(RunWithoutDisplay(start.arguments), 0) << start.arguments << directory.ReadFile("stderr.txt");
			const std::string log = directory.ReadFile("brenvik.log");
			EXPECT_EQ(log.find("Parvelle: the title screen") != std::string::npos, start.isAtTitle) << start.arguments;
			const bool isEscaped = std::string_view(start.arguments).find("escape") != std::string_view::npos;
			EXPECT_EQ(log.find("Parvelle: quit from the title") != std::string::npos, start.isAtTitle && isEscaped)
				<< start.arguments;
		}
	}

	// Not how fast it runs, only that the two settings reach the renderer and the frame loop.
	TEST(Headless, VerticalSyncAndTheFrameRateLimitAreReadAndApplied)
	{
		const Testing::cGameDirectory directory;
		directory.WriteFile("settings.ini", "verticalSync = true\nframeRateLimit = 200\n");
		ASSERT_EQ(RunWithoutDisplay("--headless --frames 10"), 0) << directory.ReadFile("stderr.txt");
		const std::string log = directory.ReadFile("brenvik.log");
		EXPECT_NE(log.find("\nUser settings defined verticalSync as true\n"), std::string::npos) << log;
		EXPECT_NE(log.find("\nThe frame rate is limited to 200 frames per second\n"), std::string::npos) << log;
		// Whichever the driver allows: the offscreen one may refuse, and the run goes on without.
		const bool isSynced = log.find("\nPresenting waits for the vertical blank") != std::string::npos;
		const bool isRefused = log.find("\nSDL failed to turn on waiting for the vertical blank, so presenting goes "
										"on without it: ") != std::string::npos;
		EXPECT_TRUE(isSynced != isRefused) << log;
		EXPECT_EQ(log.find("turn off waiting"), std::string::npos) << log;
	}

	TEST(Headless, AReplayEndsByItselfGivesTheSameLogEachTimeAndRecordsItselfBack)
	{
		const Testing::cGameDirectory directory;
		const std::string replay = "parvelle-replay 1\n20 Right\n50 Space Right\n55 Right\n90\n120 end\n";
		directory.WriteFile("run.replay", replay);
		std::string logs[2];
		std::string screenshots[2];
		for (int run = 0; run < 2; ++run)
		{
			ASSERT_EQ(
				RunWithoutDisplay("--headless --replay run.replay --record again.replay --screenshot last.png"), 0)
				<< directory.ReadFile("stderr.txt");
			logs[run] = directory.ReadFile("brenvik.log");
			screenshots[run] = directory.ReadFile("last.png");
			const std::string again = directory.ReadFile("again.replay");
			EXPECT_TRUE(again.starts_with("parvelle-replay 2\n")) << again;
			EXPECT_EQ(StepLines(again), StepLines(replay));
		}
		EXPECT_EQ(logs[0], logs[1]);
		EXPECT_NE(
			logs[0].find("\nRecording the keys of each step into again.replay when the run ends\n"), std::string::npos)
			<< logs[0];
		// The last frame shows the world as the run left it: the same player, in the same place.
		EXPECT_FALSE(screenshots[0].empty());
		EXPECT_EQ(screenshots[0], screenshots[1]);
		EXPECT_TRUE(logs[0].ends_with("\nClosing log file\n")) << logs[0];
	}

	// Keys the settings bind and the pad play a run as the default keys do: the course's replay
	// with its keys renamed gives the same log, the settings' lines and the start line naming the
	// keys aside, and the same picture.
	TEST(Headless, TheCourseWithReboundKeysOrThePadGivesTheSameLogAndPicture)
	{
		const Testing::cGameDirectory directory;
		// A replay of keys alone, which plays with the settings' keys (the demo names its own).
		const std::string course = Testing::ReadWholeTextFile(COURSE_REPLAYS_DIR "/falls-and-restarts.replay");
		ASSERT_FALSE(course.empty());
		const struct
		{
			const char* name;
			const char* settings;
			std::vector<std::pair<std::string, std::string>> names;
		} cases[] = {
			{"default keys", nullptr, {}},
			{"rebound keys", "keys = { left = {\"J\"}, right = {\"Keypad 6\"}, jump = {\"W\"} }\n",
				{{"Left", "J"}, {"Right", "\"Keypad 6\""}, {"Space", "W"}}},
			{"the pad", nullptr, {{"Left", "GamepadLeft"}, {"Right", "GamepadRight"}, {"Space", "GamepadSouth"}}},
		};
		std::string logs[std::size(cases)];
		std::string screenshots[std::size(cases)];
		for (size_t i = 0; i < std::size(cases); ++i)
		{
			SCOPED_TRACE(cases[i].name);
			std::filesystem::remove("settings.ini");
			if (cases[i].settings)
			{
				directory.WriteFile("settings.ini", cases[i].settings);
			}
			directory.WriteFile("run.replay", RenameKeys(course, cases[i].names));
			ASSERT_EQ(RunWithoutDisplay("--headless --replay run.replay --screenshot last.png"), 0)
				<< directory.ReadFile("stderr.txt");
			const std::string log = directory.ReadFile("brenvik.log");
			for (size_t lineStart = 0; lineStart < log.size();)
			{
				const size_t lineEnd = log.find('\n', lineStart) + 1;
				const std::string line = log.substr(lineStart, lineEnd - lineStart);
				const bool isAboutKeys =
					line.find("settings") != std::string::npos || line.find(" jumps, ") != std::string::npos;
				logs[i] += isAboutKeys ? "" : line;
				lineStart = lineEnd;
			}
			screenshots[i] = directory.ReadFile("last.png");
			EXPECT_EQ(log.find("User settings defined the keys of jump as \"W\"") != std::string::npos,
				cases[i].settings != nullptr)
				<< log;
			EXPECT_EQ(log.find("Parvelle: J/Keypad 6 run, W jumps, R restarts the run, Esc quits") != std::string::npos,
				cases[i].settings != nullptr)
				<< log;
		}
		EXPECT_NE(logs[0].find("reached the goal"), std::string::npos) << logs[0];
		EXPECT_EQ(logs[1], logs[0]);
		EXPECT_EQ(logs[2], logs[0]);
		EXPECT_FALSE(screenshots[0].empty());
		EXPECT_EQ(screenshots[1], screenshots[0]);
		EXPECT_EQ(screenshots[2], screenshots[0]);
	}

	// A run recorded with rebound keys and the jump assist verified with exit 3 without that
	// settings file, and the assist changed its falls: a recording carries both, and its replay
	// plays with them whatever the settings where it is played.
	TEST(Headless, ARecordingPlaysWithTheKeysAndAssistItWasRecordedWithWhateverTheSettings)
	{
		const Testing::cGameDirectory directory;
		// Of keys alone, so that it plays with the settings' keys and assist.
		const std::string course = Testing::ReadWholeTextFile(COURSE_REPLAYS_DIR "/falls-and-restarts.replay");
		ASSERT_FALSE(course.empty());
		directory.WriteFile("run.replay", RenameKeys(course, {{"Space", "W"}}));
		directory.WriteFile("settings.ini", "keys = { jump = {\"W\"} }\njumpAssist = true\n");
		ASSERT_EQ(RunWithoutDisplay("--headless --replay run.replay --record again.replay"), 0)
			<< directory.ReadFile("stderr.txt");
		const std::string recorded = LinesWith(directory.ReadFile("brenvik.log"), "Parvelle: ");
		ASSERT_NE(recorded.find("reached the goal"), std::string::npos) << recorded;
		const char* const elsewhere[] = {nullptr, "keys = { jump = {\"Up\"} }\njumpAssist = false\n"};
		for (const char* const settings : elsewhere)
		{
			SCOPED_TRACE(settings ? settings : "no settings file");
			std::filesystem::remove("settings.ini");
			if (settings)
			{
				directory.WriteFile("settings.ini", settings);
			}
			EXPECT_EQ(RunWithoutDisplay("--verify again.replay"), 0) << directory.ReadFile("stderr.txt");
			ASSERT_EQ(RunWithoutDisplay("--headless --replay again.replay"), 0) << directory.ReadFile("stderr.txt");
			EXPECT_EQ(LinesWith(directory.ReadFile("brenvik.log"), "Parvelle: "), recorded);
		}
	}

	// A misspelt key went unnoticed; the game's own jumpAssist is read, so only the misspelling is named.
	TEST(Headless, AKeyThatNothingReadsIsNamedOnceAndTheGamesOwnKeysAreNot)
	{
		const Testing::cGameDirectory directory;
		directory.WriteFile("run.replay", "parvelle-replay 1\n5 end\n");
		directory.WriteFile("settings.ini", "volum = 0.2\njumpAssist = true\n");
		ASSERT_EQ(RunWithoutDisplay("--headless --replay run.replay"), 0) << directory.ReadFile("stderr.txt");
		EXPECT_EQ(LinesWith(directory.ReadFile("brenvik.log"), "nothing reads"),
			"The user settings file settings.ini has a key volum that nothing reads\n");
	}

	// The debug views draw over the frames only: the same replay gives the same log and records the same keys with
	// both shown from the start, and the picture shows them.
	TEST(Headless, AReplayWithTheDebugViewsShownGivesTheSameLogAndRecording)
	{
		const Testing::cGameDirectory directory;
		const std::string replay = "parvelle-replay 1\n20 Right\n50 Space Right\n55 Right\n90\n120 end\n";
		directory.WriteFile("run.replay", replay);
		const char* const views[] = {"", "--debug-view colliders --debug-view state"};
		std::string logs[2];
		std::string screenshots[2];
		for (int run = 0; run < 2; ++run)
		{
			const std::string arguments =
				std::string("--headless --replay run.replay --record again.replay --screenshot last.png ") + views[run];
			ASSERT_EQ(RunWithoutDisplay(arguments.c_str()), 0) << directory.ReadFile("stderr.txt");
			logs[run] = directory.ReadFile("brenvik.log");
			screenshots[run] = directory.ReadFile("last.png");
			EXPECT_EQ(StepLines(directory.ReadFile("again.replay")), StepLines(replay));
		}
		EXPECT_EQ(logs[0], logs[1]);
		EXPECT_NE(screenshots[0], screenshots[1]);
	}

	// libpng removed what stood at a screenshot's path when its write failed, a device node
	// included, and the recording was truncated to a fragment: now each keeps what was there and
	// says so in the log, and the run's exit code stays that of the run.
	TEST(Headless, AScreenshotOrRecordingThatCannotBeWrittenKeepsWhatStoodAtItsPath)
	{
		const Testing::cGameDirectory directory;
		const Testing::cFullDisk disk(directory.GetPath() + "/full");
		const std::string oldPicture = "an older picture";
		const std::string oldReplay = "parvelle-replay 1\n5 Right\n9 end\n";
		disk.WriteFile("shot.png", oldPicture);
		disk.WriteFile("run.replay", oldReplay);
		disk.Fill();
		ASSERT_EQ(mknod("device", S_IFCHR | 0600, makedev(1, 3)), 0) << "the test needs root";
		ASSERT_EQ(mkfifo("fifo", 0600), 0);
		struct sCase
		{
			const char* screenshot;
			const char* recording;
			const char* problem;
		};
		for (const sCase& c : {sCase{"full/shot.png", "full/run.replay", "No space left on device"},
				 sCase{"device", "fifo", "it is not a regular file"}})
		{
			SCOPED_TRACE(c.screenshot);
			const std::string arguments =
				std::string("--headless --frames 3 --screenshot ") + c.screenshot + " --record " + c.recording;
			EXPECT_EQ(RunWithoutDisplay(arguments.c_str()), 0) << directory.ReadFile("stderr.txt");
			const std::string log = directory.ReadFile("brenvik.log");
			for (const std::string what : {"\nFailed to write the screenshot ", "\nThe recording wasn't written: "})
			{
				const size_t line = log.find(what);
				ASSERT_NE(line, std::string::npos) << log;
				EXPECT_NE(log.substr(line, log.find('\n', line + 1) - line).find(c.problem), std::string::npos) << log;
			}
		}
		EXPECT_EQ(directory.ReadFile("full/shot.png"), oldPicture);
		EXPECT_EQ(directory.ReadFile("full/run.replay"), oldReplay);
		EXPECT_EQ(disk.ListNames(), (std::vector<std::string>{"filler", "run.replay", "shot.png"}));
		EXPECT_TRUE(std::filesystem::is_character_file("device"));
		EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
	}

	TEST(Headless, AReplayThatCannotBeReadIsRefusedBeforeAnythingStarts)
	{
		const Testing::cScratchDirectory directory;
		// A folder of its own: the log stays here, as the check at the end needs.
		std::filesystem::create_directory("data");
		directory.WriteFile("bad.replay", "parvelle-replay 1\n3 Jump\n");
		EXPECT_EQ(RunWithoutDisplay("--headless --replay bad.replay"), 2);
		EXPECT_EQ(
			directory.ReadFile("stderr.txt"), "The replay can't be played: bad.replay:2: there is no key \"Jump\"\n");
		EXPECT_EQ(RunWithoutDisplay("--headless --replay missing.replay"), 2);
		EXPECT_TRUE(
			directory.ReadFile("stderr.txt")
				.starts_with(
					"The replay can't be played: Linux failed to open the file \"missing.replay\" for reading: "));
		EXPECT_EQ(directory.ReadFile("brenvik.log"), "");
	}

	TEST(Headless, OptionsWithoutAValidValueAreRefusedWithTheUsage)
	{
		const Testing::cScratchDirectory directory;
		// A value left out must not take the next option for it, and an empty one names no file.
		for (const char* arguments :
			{"--frames 0", "--frames -3", "--frames 12x", "--frames", "--screenshot", "--replay", "--record",
				"--record --mute", "--screenshot --watch", "--record ''", "--verify", "--verify --mute", "--verify ''"})
		{
			EXPECT_EQ(RunWithoutDisplay(arguments), 2) << arguments;
			EXPECT_NE(directory.ReadFile("stderr.txt").find("Usage: "), std::string::npos) << arguments;
		}
	}

	TEST(Headless, ClosingTheTerminalOrSigquitEndsTheRunAsAClose)
	{
		const Testing::cGameDirectory directory;
		// SIGINT and SIGTERM are the program's own to take as well, not SDL's.
		for (const int signal : {SIGHUP, SIGQUIT, SIGINT, SIGTERM})
		{
			// The line looked for must be this run's.
			std::remove("brenvik.log");
			const pid_t program = StartHeadless();
			ASSERT_GT(program, 0);
			ASSERT_TRUE(WaitForLine(directory, "The application was successfully initialized")) << signal;
			kill(program, signal);
			EXPECT_EQ(WaitForExit(program), 0) << signal;
			const std::string log = directory.ReadFile("brenvik.log");
			EXPECT_TRUE(log.ends_with("\nClosing log file\n")) << signal << log;
		}
	}

	// A check cut short proves nothing either way: it must not pass for a replay that never reached the goal.
	TEST(Headless, ASignalDuringVerifyExitsWithItsOwnCode)
	{
		const Testing::cGameDirectory directory;
		// Long enough that the signal comes well before its end.
		directory.WriteFile("long.replay", "parvelle-replay 1\n20 Right\n5184000 end\n");
		for (const int signal : {SIGINT, SIGTERM, SIGHUP})
		{
			std::remove("brenvik.log");
			const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
			ASSERT_GE(errors, 0);
			const pid_t program = StartHeadless(errors, {"--verify", "long.replay"});
			close(errors);
			ASSERT_GT(program, 0);
			ASSERT_TRUE(WaitForLine(directory, "The application was successfully initialized")) << signal;
			kill(program, signal);
			EXPECT_EQ(WaitForExit(program), 4) << signal;
			// Before it, the sound library may have its say.
			EXPECT_TRUE(directory.ReadFile("stderr.txt").ends_with("A signal ended the check before the replay did\n"))
				<< signal;
		}
	}

	TEST(Headless, AStandardErrorWhoseReaderIsGoneDoesNotKillTheProgram)
	{
		// An empty data/: start-up fails after the window, and the headless message box goes to the pipe.
		const Testing::cScratchDirectory directory;
		std::filesystem::create_directory("data");
		int descriptors[2];
		ASSERT_EQ(pipe(descriptors), 0);
		close(descriptors[0]);
		const pid_t program = StartHeadless(descriptors[1]);
		close(descriptors[1]);
		ASSERT_GT(program, 0);
		EXPECT_EQ(WaitForExit(program), 1);
		EXPECT_TRUE(directory.ReadFile("brenvik.log").ends_with("\nClosing log file\n"));
	}

	TEST(Headless, AWindowedRunWithoutADisplayFailsStartUpSayingSo)
	{
		const Testing::cGameDirectory directory;
		// Without the check SDL would run it invisibly: the frame limit ends such a run with 0.
		EXPECT_EQ(RunWithoutDisplay("--frames 30"), 1);
		const std::string log = directory.ReadFile("brenvik.log");
		EXPECT_NE(log.find("\nSDL found no display to show the main window on (only its \"offscreen\" driver, which "
						   "shows nothing, started); --headless runs without one\n"),
			std::string::npos)
			<< log;
		// The reason reaches the terminal too, not only the log's path.
		EXPECT_NE(directory.ReadFile("stderr.txt").find("Initialization failed!"), std::string::npos);
		EXPECT_NE(directory.ReadFile("stderr.txt")
					  .find("\nThe first error in the log: SDL found no display to show the main window on"),
			std::string::npos)
			<< directory.ReadFile("stderr.txt");
	}

	TEST(Headless, AnUnknownCourseFailsStartUpWithOneLineNamingTheCourseAndItsFile)
	{
		const Testing::cGameDirectory directory;
		EXPECT_EQ(RunWithoutDisplay("--headless --frames 5 --course nowhere"), 1);
		EXPECT_NE(directory.ReadFile("stderr.txt")
					  .find("\nThe first error in the log: There is no course \"nowhere\": the file "
							"data/courses/nowhere.coursebin doesn't exist"),
			std::string::npos)
			<< directory.ReadFile("stderr.txt");
		// The course played by default is rooftops, by name.
		EXPECT_EQ(RunWithoutDisplay("--headless --frames 5 --course rooftops"), 0) << directory.ReadFile("stderr.txt");
	}

	// With --watch a built mesh that changes under the running program is drawn at its new size,
	// and a broken one after it keeps the mesh that was there, with one line naming the file.
	TEST(Headless, WithWatchAChangedMeshIsDrawnAtItsNewSizeAndABrokenOneKeepsTheOld)
	{
		const Testing::cGameDirectory directory(Testing::cGameDirectory::eData::Copied);
		// Its 24 hours never end within the test: each run ends with a close once its changes are in.
		directory.WriteFile("still.replay", "parvelle-replay 1\n5184000 end\n");
		const std::string meshPath = "data/meshes/player.meshbin";
		const std::string original = directory.ReadFile(meshPath);
		const std::string brokenLine =
			"The mesh file " + meshPath + " is too small to contain the vertex and index counts";
		// The player's four tints are the brightest things near it: red high, blue low.
		const auto countPlayerPixels = [](const Testing::sImage& i_image)
		{
			size_t count = 0;
			for (size_t at = 0; at + 3 < i_image.pixels.size(); at += 4)
			{
				const uint8_t* const pixel = &i_image.pixels[at];
				count += pixel[0] > 200 && pixel[1] > 100 && pixel[2] < 110 ? 1 : 0;
			}
			return count;
		};
		const auto run = [&](const std::function<void()>& i_whileRunning)
		{
			std::remove("brenvik.log");
			const pid_t program =
				StartHeadless(-1, {"--watch", "--no-hud", "--replay", "still.replay", "--screenshot", "shot.png"});
			EXPECT_GT(program, 0);
			EXPECT_TRUE(WaitForLine(directory, "Watching data/ for changed assets"));
			i_whileRunning();
			// Time for the player to land and the camera to settle; nothing here measures it.
			std::this_thread::sleep_for(std::chrono::milliseconds(1500));
			kill(program, SIGTERM);
			EXPECT_EQ(WaitForExit(program), 0);
			return countPlayerPixels(Testing::ReadPng("shot.png"));
		};

		const size_t before = run([] {});
		const size_t after = run(
			[&]
			{
				// Twice as wide and tall, written as the builder writes: a temporary renamed over the file.
				std::string bigger = original;
				const size_t vertexCount = uint8_t(original[0]) | size_t{uint8_t(original[1])} << 8;
				for (size_t vertex = 4; vertex < 4 + 16 * vertexCount; vertex += 16)
				{
					for (size_t axis = 0; axis < 2; ++axis)
					{
						float value = 0.0f;
						std::memcpy(&value, &bigger[vertex + 4 * axis], sizeof(value));
						value *= 2.0f;
						std::memcpy(&bigger[vertex + 4 * axis], &value, sizeof(value));
					}
				}
				directory.WriteFile(meshPath + ".partial", bigger);
				ASSERT_EQ(std::rename((meshPath + ".partial").c_str(), meshPath.c_str()), 0);
				ASSERT_TRUE(WaitForLine(directory, "Reloaded " + meshPath));
				// Written in place this time, and cut short.
				directory.WriteFile(meshPath, original.substr(0, 3));
				ASSERT_TRUE(WaitForLine(directory, brokenLine));
			});
		EXPECT_GT(before, 0u);
		// Half of the new height is inside the roof: three times the area in sight.
		EXPECT_GT(after, 2 * before) << before;
		const std::string log = directory.ReadFile("brenvik.log");
		const size_t broken = log.find(brokenLine);
		EXPECT_EQ(log.find(brokenLine, broken + 1), std::string::npos) << log;
		EXPECT_EQ(log.find(meshPath, broken + brokenLine.size()), std::string::npos) << log;
	}

	// With --watch the course played, rebuilt under the running program, is played anew from the
	// start; a damaged one after it keeps the course, with its reader's one line.
	TEST(Headless, WithWatchARewrittenCourseIsPlayedAnewAndADamagedOneKeepsTheCourse)
	{
		const Testing::cGameDirectory directory(Testing::cGameDirectory::eData::Copied);
		directory.WriteFile("still.replay", "parvelle-replay 1\n5184000 end\n");
		const std::string coursePath = "data/courses/rooftops.coursebin";
		const std::string loadedLine = "Parvelle: the course \"rooftops\" was loaded; the run was restarted";
		const std::string damagedLine = "The course file " + coursePath + " is too small to contain a header";
		std::remove("brenvik.log");
		const pid_t program = StartHeadless(-1, {"--watch", "--replay", "still.replay"});
		ASSERT_GT(program, 0);
		EXPECT_TRUE(WaitForLine(directory, "Watching data/ for changed assets"));
		// Another course's file, written as the builder writes: a temporary renamed over the file.
		directory.WriteFile(coursePath + ".partial", directory.ReadFile("data/courses/first-steps.coursebin"));
		EXPECT_EQ(std::rename((coursePath + ".partial").c_str(), coursePath.c_str()), 0);
		EXPECT_TRUE(WaitForLine(directory, loadedLine));
		directory.WriteFile(coursePath, "PRVC");
		EXPECT_TRUE(WaitForLine(directory, damagedLine));
		kill(program, SIGTERM);
		EXPECT_EQ(WaitForExit(program), 0);
		const std::string log = directory.ReadFile("brenvik.log");
		const size_t loaded = log.find(loadedLine);
		EXPECT_EQ(log.find(loadedLine, loaded + 1), std::string::npos) << log;
		const size_t damaged = log.find(damagedLine);
		EXPECT_EQ(log.find(coursePath, damaged + damagedLine.size()), std::string::npos) << log;
	}
}
