// The HUD and the picture's shape as a player sees them, in screenshots of replays cut short,
// and pausing as the log sees it. The runs are the built full-course replay's keys, changed only where a test says.
#include "cGameDirectory.h"
#include "ReplayKeys.h"
#include "ScreenshotFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	namespace
	{
		using Testing::ReadPng;
		using Testing::sImage;

		struct sKeyLine
		{
			uint64_t step;
			std::string keys;
		};

		struct sReplay
		{
			std::vector<sKeyLine> lines;
			uint64_t endStep = 0;
		};

		// Where the full course holds Right alone on the start roof, and where it stops past checkpoint 1.
		constexpr uint64_t StandStillStep = 50;
		constexpr uint64_t StopPastCheckpointOneStep = 375;
		// A second run starts this long after the first one's replay ends: the player is back at the start.
		constexpr uint64_t SecondRunStart = 1500;
		// The HUD's colours as the overlay writes them to 8-bit channels.
		constexpr uint8_t AheadColor[3] = {89, 242, 89};
		constexpr uint8_t BehindColor[3] = {255, 89, 77};

		sReplay ReadCourse()
		{
			std::ifstream file(BRENVIK_DATA_PARENT "/data/replays/full-course.replay");
			std::ostringstream text;
			text << file.rdbuf();
			const Testing::sReplayKeys keys = Testing::ParseReplayKeys(text.str());
			sReplay replay{{}, keys.endStep};
			for (const auto& [step, held] : keys.keysFrom)
			{
				replay.lines.push_back({step, held});
			}
			EXPECT_FALSE(replay.lines.empty());
			return replay;
		}

		// The same run standing still for i_steps on the start roof; it waits that much less for the mover.
		sReplay StandStill(const sReplay& i_replay, const uint64_t i_steps)
		{
			sReplay changed{{}, i_replay.endStep};
			for (const sKeyLine& line : i_replay.lines)
			{
				if (line.step > StandStillStep && changed.lines.back().step <= StandStillStep)
				{
					changed.lines.push_back({StandStillStep, ""});
					changed.lines.push_back({StandStillStep + i_steps, " Right"});
				}
				const bool isBeforeTheMover = line.step > StandStillStep && line.step <= StopPastCheckpointOneStep;
				changed.lines.push_back({line.step + (isBeforeTheMover ? i_steps : 0), line.keys});
			}
			return changed;
		}

		// i_first played whole, then i_second from the start up to i_secondEnd, as a second run.
		std::string TwoRuns(const sReplay& i_first, const sReplay& i_second, const uint64_t i_secondEnd)
		{
			std::string text = "parvelle-replay 1\n";
			for (const sKeyLine& line : i_first.lines)
			{
				text += std::to_string(line.step) + line.keys + "\n";
			}
			for (const sKeyLine& line : i_second.lines)
			{
				if (line.step < i_secondEnd)
				{
					text += std::to_string(SecondRunStart + line.step) + line.keys + "\n";
				}
			}
			return text + std::to_string(SecondRunStart + i_secondEnd) + " end\n";
		}

		std::string Format(const sReplay& i_replay)
		{
			std::string text = "parvelle-replay 1\n";
			for (const sKeyLine& line : i_replay.lines)
			{
				text += std::to_string(line.step) + line.keys + "\n";
			}
			return text + std::to_string(i_replay.endStep) + " end\n";
		}

		// Plays the replay text headless in the current directory; its exit code.
		int Play(const std::string& i_replay, const std::string& i_arguments = "")
		{
			std::ofstream("run.replay") << i_replay;
			const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PARVELLE_PATH +
				" --no-records --headless --replay run.replay " + i_arguments + " 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		std::vector<std::string> ReadGameLines()
		{
			std::ifstream log("brenvik.log");
			std::vector<std::string> lines;
			for (std::string line; std::getline(log, line);)
			{
				if (const size_t start = line.find("Parvelle: "); start != std::string::npos)
				{
					lines.push_back(line.substr(start));
				}
			}
			return lines;
		}

		// Pixels of exactly this colour in the rectangle from the top left (i_right, i_bottom exclusive).
		int CountColor(
			const sImage& i_image, const uint8_t (&i_color)[3], const uint32_t i_right, const uint32_t i_bottom)
		{
			int count = 0;
			for (uint32_t y = 0; y < std::min(i_bottom, i_image.height); ++y)
			{
				for (uint32_t x = 0; x < std::min(i_right, i_image.width); ++x)
				{
					const uint8_t* const pixel = &i_image.pixels[(static_cast<size_t>(y) * i_image.width + x) * 4];
					count += pixel[0] == i_color[0] && pixel[1] == i_color[1] && pixel[2] == i_color[2] ? 1 : 0;
				}
			}
			return count;
		}

		TEST(Hud, ASplitShowsGreenInARunAheadOfTheBestRunAndRedInOneBehindAndTheTimerIsDrawn)
		{
			const Testing::cGameDirectory directory;
			const sReplay course = ReadCourse();
			const sReplay slower = StandStill(course, 60);
			const struct
			{
				const char* name;
				std::string replay;
				const uint8_t (&shown)[3];
				const uint8_t (&notShown)[3];
			} cases[] = {
				{"ahead", TwoRuns(slower, course, StopPastCheckpointOneStep), AheadColor, BehindColor},
				{"behind", TwoRuns(course, slower, StopPastCheckpointOneStep + 60), BehindColor, AheadColor},
			};
			constexpr uint8_t White[3] = {255, 255, 255};
			for (const auto& run : cases)
			{
				SCOPED_TRACE(run.name);
				ASSERT_EQ(Play(run.replay, "--screenshot hud.png"), 0);
				const std::vector<std::string> lines = ReadGameLines();
				ASSERT_GE(std::count_if(lines.begin(), lines.end(),
							  [](const std::string& i_line)
							  { return i_line.find("checkpoint 1 reached") != std::string::npos; }),
					2);
				const sImage shot = ReadPng("hud.png");
				// The run panel and the split below it are in the top left quarter.
				EXPECT_GT(CountColor(shot, White, shot.width / 2, shot.height / 2), 100) << "the timer's text";
				EXPECT_GT(CountColor(shot, run.shown, shot.width / 2, shot.height / 2), 20);
				EXPECT_EQ(CountColor(shot, run.notShown, shot.width, shot.height), 0);
			}
		}

		TEST(Hud, WithoutTheHudTheFrameHasNoneOfItsText)
		{
			const Testing::cGameDirectory directory;
			sReplay cut = ReadCourse();
			cut.endStep = StopPastCheckpointOneStep;
			std::erase_if(cut.lines, [](const sKeyLine& i_line) { return i_line.step >= StopPastCheckpointOneStep; });
			ASSERT_EQ(Play(Format(cut), "--no-hud --screenshot clean.png"), 0);
			const sImage shot = ReadPng("clean.png");
			constexpr uint8_t White[3] = {255, 255, 255};
			EXPECT_EQ(CountColor(shot, White, shot.width, shot.height), 0);
		}

		// The same vertical field of view at any width: a square picture is the middle of the wide
		// one, not the wide one squeezed into the square.
		TEST(Picture, ASquareWindowShowsTheMiddleOfTheWidePictureUnsqueezed)
		{
			const Testing::cGameDirectory directory;
			const std::string standing = "parvelle-replay 1\n20 end\n";
			ASSERT_EQ(Play(standing, "--no-hud --screenshot wide.png"), 0);
			directory.WriteFile("settings.ini", "resolutionWidth = 540\nresolutionHeight = 540\n");
			ASSERT_EQ(Play(standing, "--no-hud --screenshot square.png"), 0);
			const sImage wide = ReadPng("wide.png");
			const sImage square = ReadPng("square.png");
			ASSERT_EQ(wide.width, 960u);
			ASSERT_EQ(square.width, 540u);
			ASSERT_EQ(square.height, wide.height);
			const uint32_t left = (wide.width - square.width) / 2;
			size_t differing = 0;
			for (uint32_t y = 0; y < square.height; ++y)
			{
				for (uint32_t x = 0; x < square.width; ++x)
				{
					const uint8_t* const a = &square.pixels[(static_cast<size_t>(y) * square.width + x) * 4];
					const uint8_t* const b = &wide.pixels[(static_cast<size_t>(y) * wide.width + left + x) * 4];
					differing += std::memcmp(a, b, 3) != 0 ? 1 : 0;
				}
			}
			// Only edges may round to the other pixel; a squeezed picture differs over most of the roof.
			EXPECT_LT(differing, static_cast<size_t>(square.width) * square.height / 200);
		}

		// Its own two lines aside: the pause and the resume are logged once each.
		TEST(Pause, AReplayThatPausesEndsWithTheSameLogAsTheSameKeysWithoutThePause)
		{
			const Testing::cGameDirectory directory;
			// The course up to past checkpoint 1, which is logged with its time.
			sReplay course = ReadCourse();
			course.endStep = StopPastCheckpointOneStep;
			std::erase_if(
				course.lines, [](const sKeyLine& i_line) { return i_line.step >= StopPastCheckpointOneStep; });
			// Right alone is held here; the pause lasts 100 passes, and the keys after it come that much later.
			constexpr uint64_t PauseStep = 120;
			constexpr uint64_t PausedPasses = 100;
			sReplay paused{{}, course.endStep + PausedPasses};
			for (const sKeyLine& line : course.lines)
			{
				if (line.step > PauseStep && paused.lines.back().step <= PauseStep)
				{
					paused.lines.push_back({PauseStep, " Right P"});
					paused.lines.push_back({PauseStep + 1, " Right"});
					paused.lines.push_back({PauseStep + PausedPasses, " Right P"});
					paused.lines.push_back({PauseStep + PausedPasses + 1, " Right"});
				}
				paused.lines.push_back({line.step + (line.step > PauseStep ? PausedPasses : 0), line.keys});
			}
			ASSERT_EQ(Play(Format(course)), 0);
			const std::vector<std::string> withoutPause = ReadGameLines();
			ASSERT_EQ(Play(Format(paused)), 0);
			std::vector<std::string> withPause = ReadGameLines();
			const auto isAboutThePause = [](const std::string& i_line)
			{
				return i_line == "Parvelle: the game was paused" || i_line == "Parvelle: the game was resumed";
			};
			std::vector<std::string> pauseLines;
			std::copy_if(withPause.begin(), withPause.end(), std::back_inserter(pauseLines), isAboutThePause);
			EXPECT_EQ(pauseLines,
				(std::vector<std::string>{"Parvelle: the game was paused", "Parvelle: the game was resumed"}));
			std::erase_if(withPause, isAboutThePause);
			EXPECT_EQ(withPause, withoutPause);
			EXPECT_NE(withoutPause.back().find("checkpoint 1 reached at"), std::string::npos) << withoutPause.back();
		}
	}
}
