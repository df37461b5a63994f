// The menus played as a player plays them, through a replay run by the framework in-process:
// title, course select, the run, the pause menu and the options, each screen's selected item read
// from the overlay's submitted text runs at known steps.
#include "cForwardingParvelle.h"
#include "cGameDirectory.h"
#include "cParvelleProbe.h"
#include "cWorkingDirectory.h"
#include "ReplayKeys.h"

#include <Application/DeterministicRun.h>
#include <Application/RunOptions.h>
#include <Course/CourseFile.h>
#include <Graphics/Renderer.h>
#include <Menu/CourseList.h>
#include <Menu/MenuDrawing.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace brenvik
{
	namespace
	{
		// The game as the program runs it from --title, noting what the screen and the run show.
		class cMenuRun final : public Testing::cForwardingParvelle
		{
		public:
			cMenuRun() { m_game.StartAtTitle("Parvelle test"); }

			// The game's pauses are the loop's: its time scale is the one the loop reads.
			void ReactToInput() override
			{
				cForwardingParvelle::ReactToInput();
				m_timeScale = m_probe.TimeScale();
			}
			void StepSimulation(const float i_secondCount) override
			{
				cForwardingParvelle::StepSimulation(i_secondCount);
				m_timeScale = m_probe.TimeScale();
				if (m_firstCheckpointStep == 0 && m_probe.Checkpoint(1).isReached)
				{
					m_firstCheckpointStep = Application::DeterministicRun::GetStepNumber();
				}
			}
			void SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep) override
			{
				cForwardingParvelle::SubmitRenderData(i_elapsedSeconds, i_secondsSinceLastStep);
				const Renderer::sOverlay& overlay = Renderer::s_frameBeingFilled->overlay;
				std::string selected;
				for (uint8_t item = 0; item < overlay.itemCount; ++item)
				{
					const std::string_view text(overlay.items[item].text, overlay.items[item].length);
					if (overlay.items[item].kind == Renderer::sOverlayItem::eKind::Text &&
						text.starts_with(MenuDrawing::Marker))
					{
						selected = text.substr(std::string_view(MenuDrawing::Marker).size());
					}
				}
				m_selectedAt[Application::DeterministicRun::GetStepNumber()] = selected;
			}

			// The selected item's text as the frame drawn after step i_step showed it; "" when no menu showed.
			std::string SelectedAt(const uint64_t i_step) const
			{
				const auto found = m_selectedAt.find(i_step);
				return found == m_selectedAt.end() ? "(no frame)" : found->second;
			}
			uint64_t GetFirstCheckpointStep() const { return m_firstCheckpointStep; }
			uint32_t GetGoalCount() const { return m_game.GetGoalCount(); }

		private:
			Testing::cParvelleProbe m_probe{m_game};
			std::map<uint64_t, std::string> m_selectedAt;
			uint64_t m_firstCheckpointStep = 0;
		};

		// The menus' keys before the run: Play, down to the second course and back up, choose the first.
		constexpr uint64_t TitleStep = 3;
		constexpr uint64_t PlayStep = 5;
		constexpr uint64_t DownStep = 15;
		constexpr uint64_t UpStep = 25;
		constexpr uint64_t ChooseStep = 35;
		constexpr uint64_t RunOffset = 40;
		// In the pause menu, from its opening: down twice to Options, into it, back, and back into the run.
		constexpr uint64_t PausePasses = 50;

		class MenuFlowTest : public testing::Test
		{
		protected:
			// The first course's reference replay from the data, its keys moved after the menus' keys.
			Testing::sReplayKeys MenuReplay() const
			{
				sCourse course;
				EXPECT_EQ(CourseFile::Load("data/courses/rooftops.coursebin", course), Outcomes::Success);
				const std::string replay = Testing::ReadWholeTextFile(
					m_directory.GetPath() + "/data/" + std::string(course.Text(course.header->replay)));
				const Testing::sReplayKeys reference = Testing::ParseReplayKeys(replay);
				Testing::sReplayKeys keys{reference.header, {}, reference.endStep + RunOffset};
				for (const auto& [step, held] : reference.keysFrom)
				{
					keys.keysFrom[step + RunOffset] = held;
				}
				keys.keysFrom.try_emplace(RunOffset + 1, "");
				for (const auto& [step, key] : {std::pair{PlayStep, "Return"}, std::pair{DownStep, "Down"},
						 std::pair{UpStep, "Up"}, std::pair{ChooseStep, "Return"}})
				{
					Testing::PressKeyAt(keys, step, key);
				}
				return keys;
			}

			// The program's exit code after the replay.
			int Run(cMenuRun& io_game, const Testing::sReplayKeys& i_keys)
			{
				std::ofstream("menus.replay") << Testing::FormatReplayKeys(i_keys);
				Application::sRunOptions options;
				options.isHeadless = true;
				options.isMuted = true;
				options.replayPath = "menus.replay";
				return Application::RunApplication(io_game, {}, options);
			}

			const Testing::cGameDirectory m_directory;
			const Testing::cWorkingDirectory m_inDirectory{m_directory.GetPath()};
		};
	}

	TEST_F(MenuFlowTest, AReplayGoesFromTheTitleThroughTheCourseSelectIntoTheRunAndThroughThePauseMenu)
	{
		ASSERT_TRUE(m_inDirectory.IsChanged());
		const std::vector<sCourseEntry> courses = CourseList::Read("data/courses", "");
		ASSERT_GE(courses.size(), 2u);
		Testing::sReplayKeys keys = MenuReplay();
		// Where the run meets its first checkpoint, from a first play of the same keys.
		uint64_t pauseStep = 0;
		{
			cMenuRun firstPlay;
			ASSERT_EQ(Run(firstPlay, keys), 0);
			ASSERT_GT(firstPlay.GetFirstCheckpointStep(), 0u) << "the run never reached its first checkpoint";
			pauseStep = firstPlay.GetFirstCheckpointStep() + 5;
		}
		Testing::PauseAt(keys, pauseStep, PausePasses, "Escape");
		Testing::PressKeyAt(keys, pauseStep + 10, "Down");
		Testing::PressKeyAt(keys, pauseStep + 20, "Down");
		Testing::PressKeyAt(keys, pauseStep + 30, "Return");
		Testing::PressKeyAt(keys, pauseStep + 40, "Escape");

		Testing::cLogCapture log;
		cMenuRun game;
		ASSERT_EQ(Run(game, keys), 0);
		const struct
		{
			uint64_t step;
			std::string selected;
		} screens[] = {
			{TitleStep, "Play"},
			{DownStep - 2, courses[0].displayName},
			{UpStep - 2, courses[1].displayName},
			{ChooseStep - 2, courses[0].displayName},
			{ChooseStep + 3, ""},
			{pauseStep + 5, "Resume"},
			{pauseStep + 25, "Options"},
			{pauseStep + 35, "Volume"},
			{pauseStep + 45, "Resume"},
			{pauseStep + PausePasses + 5, ""},
			// The goal's results, with the next run's choice first.
			{keys.endStep, "Retry"},
		};
		for (const auto& screen : screens)
		{
			// A course's line carries its best after its name.
			EXPECT_TRUE(game.SelectedAt(screen.step).starts_with(screen.selected) &&
				(screen.selected.empty() == game.SelectedAt(screen.step).empty()))
				<< "step " << screen.step << ": " << game.SelectedAt(screen.step) << ", not " << screen.selected;
		}
		const std::vector<std::string> lines = log.GetLines();
		// The pause menu's pause and the results'.
		EXPECT_EQ(std::count(lines.begin(), lines.end(), "Parvelle: the game was paused"), 2);
		EXPECT_EQ(game.GetGoalCount(), 1u) << "the run after the pause menu reaches the goal as its replay did";
	}
}
