// The pad's controls as the game reads them beside the keys: run, jump, pause and restart.
#include "GameFixture.h"

#include <Application/Gamepad.h>
#include <Support/cLogCapture.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Gamepad::eControl;
		using Application::Keyboard::eKey;
		using Testing::GameFixture;

		// Counted below by comparing whole lines, so it must match the game's wording exactly.
		constexpr const char* RestartLine = "Parvelle: the run was restarted";

		class GamepadInputTest : public GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				Application::Gamepad::Reset();
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
			}
			void TearDown() override
			{
				Application::Gamepad::Reset();
				GameFixture::TearDown();
			}

			// The control stays as set across steps, since Step rewrites the keys but not the pad;
			// pass false to let it go.
			static void Hold(const eControl i_control, const bool i_isDown = true)
			{
				Application::Gamepad::SetDown(i_control, i_isDown);
			}
		};

		// Either one runs, and letting go of one leaves the other's hold.
		TEST_F(GamepadInputTest, ThePadAndTheKeysRunTogetherWithoutCancellingEachOther)
		{
			ASSERT_TRUE(StepUntilGrounded());
			Hold(eControl::Right);
			Step({eKey::Right});
			EXPECT_EQ(m_probe.RunInput(), 1.0f) << "both held run as one";
			Step({});
			EXPECT_EQ(m_probe.RunInput(), 1.0f) << "the key let go, the pad still runs";
			Hold(eControl::Right, false);
			Step({eKey::Right});
			EXPECT_EQ(m_probe.RunInput(), 1.0f) << "the pad let go, the key still runs";
			Hold(eControl::Left);
			Step({});
			EXPECT_EQ(m_probe.RunInput(), -1.0f);
			// Left is still held on the pad from the step before, so -1 and +1 give 0.
			Step({eKey::D});
			EXPECT_EQ(m_probe.RunInput(), 0.0f) << "the pad left and D right cancel, as two keys do";
		}

		TEST_F(GamepadInputTest, SouthJumpsOncePerPress)
		{
			ASSERT_TRUE(StepUntilGrounded());
			Hold(eControl::South);
			// The press is read before the first of these steps. South then stays down to the end
			// of the test, through the landing.
			Step({}, 2);
			EXPECT_EQ(m_probe.PlayerStateName(), std::string("Airborne"));
			ASSERT_TRUE(StepUntilGrounded());
			// With South still down on the ground, these steps give a held jump the chance to
			// repeat.
			Step({}, 5);
			EXPECT_EQ(m_probe.PlayerStateName(), std::string("Grounded")) << "South held is one press";
		}

		TEST_F(GamepadInputTest, StartPausesAndResumesAndBackRestartsPlayingOrPaused)
		{
			const Testing::cLogCapture log;
			Hold(eControl::Start);
			// Called directly, with no step between, so pausing is checked without the simulation
			// running.
			m_game.ReactToInput();
			EXPECT_TRUE(m_probe.IsPaused());
			m_game.ReactToInput();
			EXPECT_TRUE(m_probe.IsPaused()) << "held, Start is one press";
			Hold(eControl::Start, false);
			// Lets the game see Start up before Back goes down. Start was pressed once, so Back is
			// tried from the pause.
			m_game.ReactToInput();
			Hold(eControl::Back);
			m_game.ReactToInput();
			EXPECT_FALSE(m_probe.IsPaused()) << "Back restarts and resumes";
			EXPECT_TRUE(log.HasLine(RestartLine));
			Hold(eControl::Back, false);
			// A step with Back up ends the first press; without it the next Hold would be the same
			// press going on.
			Step({});

			Hold(eControl::Back);
			Step({}, 3);
			const std::vector<std::string> lines = log.GetLines();
			// One restart from the pause and one while playing make 2; restarting on each of the
			// three held steps would make 4.
			EXPECT_EQ(std::count(lines.begin(), lines.end(), RestartLine), 2)
				<< "Back held while playing is one restart";
		}
	}
}
