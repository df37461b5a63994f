// The game played with a pad through SDL's real game-controller path: a virtual pad, plugged in
// and out while the program runs headless in-process, as a player's pad would be.
#include "cForwardingParvelle.h"
#include "cGameDirectory.h"
#include "cParvelleProbe.h"
#include "cWorkingDirectory.h"

#include <Application/Gamepad.h>
#include <Application/iApplication.h>
#include <Application/RunOptions.h>
#include <cParvelle.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		constexpr const char* PadName = "Parvelle Test Pad";
		const std::string ConnectedLine = std::string("Parvelle: gamepad connected: ") + PadName;
		const std::string DisconnectedLine = std::string("Parvelle: gamepad disconnected: ") + PadName;
		// Each stage waits on the main thread's pump, so in real time; this is far beyond any wait.
		constexpr uint32_t StageStepLimit = 900;

		// A virtual pad the test holds controls on. Its calls lock SDL's joysticks, so the loop
		// thread may make them while the main thread pumps. It must be unplugged before the program
		// stops SDL's joysticks, which would close it under the test's hands.
		class cVirtualPad
		{
		public:
			bool Plug()
			{
				SDL_VirtualJoystickDesc description{};
				description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
				description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
				description.naxes = SDL_CONTROLLER_AXIS_MAX;
				description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
				description.name = PadName;
				const int index = SDL_JoystickAttachVirtualEx(&description);
				m_joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
				return m_joystick != nullptr;
			}

			void Unplug()
			{
				if (!m_joystick)
				{
					return;
				}
				const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
				SDL_JoystickClose(m_joystick);
				m_joystick = nullptr;
				for (int index = 0; index < SDL_NumJoysticks(); ++index)
				{
					if (SDL_JoystickGetDeviceInstanceID(index) == id)
					{
						SDL_JoystickDetachVirtual(index);
						return;
					}
				}
			}

			void Hold(const SDL_GameControllerButton i_button, const bool i_isDown)
			{
				SDL_JoystickSetVirtualButton(m_joystick, i_button, i_isDown ? 1 : 0);
			}

			void Push(const SDL_GameControllerAxis i_axis, const int16_t i_value)
			{
				SDL_JoystickSetVirtualAxis(m_joystick, i_axis, i_value);
			}

		private:
			SDL_Joystick* m_joystick = nullptr;
		};

		// A stage of the script runs once per step until it returns true; the next stage then runs.
		using tStage = std::function<bool()>;

		// The game run by the framework as the program runs it, with a script of stages run on the
		// loop thread after each step. A stage that waits too long fails the run, which then ends;
		// at the end, on the loop thread, the end action runs.
		class cScriptedParvelle final : public Testing::cForwardingParvelle
		{
		public:
			void StepSimulation(const float i_secondCount) override
			{
				cForwardingParvelle::StepSimulation(i_secondCount);
				RunStage();
			}

			void SetScript(std::vector<tStage> i_stages, std::function<void()> i_atEnd)
			{
				m_stages = std::move(i_stages);
				m_atEnd = std::move(i_atEnd);
			}
			Testing::cParvelleProbe& Probe() { return m_probe; }
			// Read after the run: the loop thread has ended.
			size_t GetFinishedStageCount() const { return m_stage; }
			uint32_t GetTotalSteps() const { return m_totalSteps; }

		private:
			void RunStage()
			{
				++m_totalSteps;
				if (m_stage == m_stages.size())
				{
					return;
				}
				if (m_stages[m_stage]())
				{
					++m_stage;
					m_stageSteps = 0;
				}
				else
				{
					++m_stageSteps;
				}
				if (m_stage == m_stages.size() || m_stageSteps > StageStepLimit)
				{
					m_atEnd();
					m_stages.resize(m_stage);
					RequestExit(0);
				}
			}

			Testing::cParvelleProbe m_probe{m_game};
			std::vector<tStage> m_stages;
			std::function<void()> m_atEnd;
			size_t m_stage = 0;
			uint32_t m_stageSteps = 0;
			uint32_t m_totalSteps = 0;
		};

		size_t CountLines(const Testing::cLogCapture& i_log, const std::string& i_line)
		{
			const std::vector<std::string> lines = i_log.GetLines();
			return static_cast<size_t>(std::count(lines.begin(), lines.end(), i_line));
		}

		class GamepadPlayTest : public testing::Test
		{
		protected:
			void SetUp() override
			{
				ASSERT_TRUE(m_inDirectory.IsChanged());
				// A headless window never has the keyboard's focus, without which SDL drops pad presses.
				SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
				Application::Gamepad::Reset();
			}

			// Runs the script in the game; the program's exit code.
			int Run(std::vector<tStage> i_stages, const char* const i_replayPath = nullptr)
			{
				m_expectedStageCount = i_stages.size();
				m_game.SetScript(std::move(i_stages), [this] { m_pad.Unplug(); });
				Application::sRunOptions options;
				options.isHeadless = true;
				options.replayPath = i_replayPath;
				return Application::RunApplication(m_game, {}, options);
			}

			void ExpectEveryStageFinished() const
			{
				EXPECT_EQ(m_game.GetFinishedStageCount(), m_expectedStageCount)
					<< "the script stood still in that stage after " << m_game.GetTotalSteps() << " steps";
			}

			std::string State() { return m_game.Probe().PlayerStateName(); }
			float X() { return m_game.Probe().Player().entity.position.x; }
			float Y() { return m_game.Probe().Player().entity.position.y; }

			// A stage that waits for the predicate.
			static tStage Until(std::function<bool()> i_predicate) { return i_predicate; }
			// A stage that does something once.
			static tStage Do(std::function<void()> i_action)
			{
				return [action = std::move(i_action)]
				{
					action();
					return true;
				};
			}
			// A stage that lets i_count steps go by.
			static tStage Wait(const uint32_t i_count)
			{
				return [i_count, left = i_count]() mutable
				{
					if (left == 0)
					{
						left = i_count;
						return true;
					}
					--left;
					return false;
				};
			}

			const Testing::cGameDirectory m_directory;
			const Testing::cWorkingDirectory m_inDirectory{m_directory.GetPath()};
			Testing::cLogCapture m_log;
			cScriptedParvelle m_game;
			cVirtualPad m_pad;
			size_t m_expectedStageCount = 0;
		};
	}

	// Plugged in, the pad runs and jumps; unplugged with a direction held, the player stops at once;
	// plugged in again, it plays again.
	TEST_F(GamepadPlayTest, APadPluggedInAtAnyMomentPlaysAndUnpluggingItReleasesItsControls)
	{
		using Application::Gamepad::eControl;
		float startX = 0.0f;
		float groundY = 0.0f;
		bool wasReleasedWithTheLine = false;
		const auto runsRight = [&]
		{
			return std::vector<tStage>{
				Do([&] { startX = X(); }),
				Do([&] { m_pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }),
				Until([] { return Application::Gamepad::IsDown(eControl::Right); }),
				Wait(30),
				Do([&] { EXPECT_GT(X(), startX) << "the d-pad runs right"; }),
			};
		};
		std::vector<tStage> script{
			Until([&] { return State() == "Grounded"; }),
			Do([&] { ASSERT_TRUE(m_pad.Plug()) << SDL_GetError(); }),
			Until([&] { return m_log.HasLine(ConnectedLine); }),
		};
		for (tStage& stage : runsRight())
		{
			script.push_back(std::move(stage));
		}
		const std::vector<tStage> jumpAndUnplug{
			Do(
				[&]
				{
					groundY = Y();
					m_pad.Hold(SDL_CONTROLLER_BUTTON_A, true);
				}),
			Until([&] { return State() == "Airborne" && Y() > groundY; }),
			Do([&] { m_pad.Hold(SDL_CONTROLLER_BUTTON_A, false); }),
			Until([&] { return State() == "Grounded"; }),
			// Unplugged with the d-pad held right.
			Do([&] { m_pad.Unplug(); }),
			Until(
				[&]
				{
					if (!m_log.HasLine(DisconnectedLine))
					{
						return false;
					}
					wasReleasedWithTheLine = !Application::Gamepad::IsDown(eControl::Right);
					return true;
				}),
			// One step reads the released table.
			Wait(1),
			Do(
				[&]
				{
					EXPECT_TRUE(wasReleasedWithTheLine) << "the controls are up by the time the line is written";
					EXPECT_EQ(m_game.Probe().RunInput(), 0.0f);
					startX = X();
				}),
			Wait(20),
			Do([&] { EXPECT_FLOAT_EQ(X(), startX) << "an unplugged pad runs no more"; }),
			Do([&] { ASSERT_TRUE(m_pad.Plug()) << SDL_GetError(); }),
			Until([&] { return CountLines(m_log, ConnectedLine) == 2; }),
		};
		for (const tStage& stage : jumpAndUnplug)
		{
			script.push_back(stage);
		}
		for (tStage& stage : runsRight())
		{
			script.push_back(std::move(stage));
		}
		EXPECT_EQ(Run(std::move(script)), 0);
		ExpectEveryStageFinished();
		// Once mid-run, once as the run ends.
		EXPECT_EQ(CountLines(m_log, DisconnectedLine), 2u);
	}

	// In a replay the live pad is seen (its line) but holds nothing: the replay's input is its own.
	TEST_F(GamepadPlayTest, InAReplayALivePadReachesNeitherTheTableNorThePlayer)
	{
		using Application::Gamepad::eControl;
		const std::string replayPath = m_directory.GetPath() + "/idle.replay";
		std::ofstream(replayPath) << "parvelle-replay 1\n100000 end\n";
		float startX = 0.0f;
		float lastX = 0.0f;
		bool wasEverDown = false;
		std::vector<tStage> script{
			Until([&] { return State() == "Grounded"; }),
			Do(
				[&]
				{
					ASSERT_TRUE(m_pad.Plug()) << SDL_GetError();
					startX = X();
					m_pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
					m_pad.Push(SDL_CONTROLLER_AXIS_LEFTX, 32767);
				}),
			Until([&] { return m_log.HasLine(ConnectedLine); }),
			Until(
				[&]
				{
					wasEverDown = wasEverDown || Application::Gamepad::IsDown(eControl::Right);
					lastX = X();
					return false;
				}),
		};
		// The last stage waits until its limit, watching; the run then ends.
		EXPECT_EQ(Run(std::move(script), replayPath.c_str()), 0);
		EXPECT_EQ(m_game.GetFinishedStageCount(), 3u);
		EXPECT_FALSE(wasEverDown);
		EXPECT_FLOAT_EQ(lastX, startX);
	}
}
