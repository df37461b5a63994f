// The game plays its actions: keys the settings bind in place of the defaults, and the pad
// beside the keyboard.
#include "GameFixture.h"

#include <Application/Gamepad.h>
#include <Application/KeyNames.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>

#include <Support/cLogCapture.h>

#include <algorithm>
#include <string>

namespace brenvik
{
	namespace
	{
		using Application::Gamepad::eControl;
		using Application::Keyboard::eKey;

		// Looks a key up by the name the settings use. A function that returns a value cannot use
		// ASSERT_TRUE, so an unknown name is reported without stopping the test.
		eKey Key(const char* const i_name)
		{
			eKey key{};
			EXPECT_TRUE(Application::Keyboard::FindKey(i_name, key)) << i_name;
			return key;
		}

		class ActionsTest : public Testing::GameFixture
		{
		protected:
			// The file has to be written before InitializeGame for its keys to be bound in this
			// run. The wait for the ground matters because the tests then run and jump from there.
			void Start(const char* const i_settings)
			{
				Settings::ResetForTesting();
				m_directory.WriteFile(Settings::FileName, i_settings);
				InitializeGame();
				ASSERT_TRUE(StepUntilGrounded());
			}

			void TearDown() override
			{
				// The game goes first, so that it doesn't close on settings already reset; the
				// reset then keeps these bindings out of the next test.
				GameFixture::TearDown();
				Settings::ResetForTesting();
			}

			std::string State() const { return m_probe.PlayerStateName(); }
			float RunSpeed() const { return m_probe.Player().entity.velocity.x; }
		};
	}

	TEST_F(ActionsTest, KeysTheSettingsBindPlayInPlaceOfTheDefaults)
	{
		Start("keys = { jump = {\"W\"}, right = {\"Keypad 6\"}, pause = {\"F5\"} }\n");
		Step({eKey::Right}, 3);
		EXPECT_EQ(RunSpeed(), 0.0f) << "the default is gone";
		Step({Key("Keypad 6")}, 3);
		EXPECT_EQ(RunSpeed(), 6.0f);
		Step({eKey::Space}, 3);
		EXPECT_EQ(State(), "Grounded");
		Step({eKey::W});
		EXPECT_EQ(State(), "Airborne");
		Step({eKey::F5});
		m_game.ReactToInput();
		EXPECT_TRUE(m_probe.IsPaused());
	}

	TEST_F(ActionsTest, ThePadRunsJumpsPausesAndRestartsBesideTheKeyboard)
	{
		Start("");
		Application::Gamepad::SetDown(eControl::Right, true);
		Step({eKey::Right}, 3);
		// Key and pad together give the same 6 as either alone: the two don't add up to 12.
		EXPECT_EQ(RunSpeed(), 6.0f);
		// Step sets only the keyboard; the pad's control stays down until SetDown lets it go.
		Step({}, 3);
		EXPECT_EQ(RunSpeed(), 6.0f) << "letting go of the key leaves the pad running";
		Application::Gamepad::SetDown(eControl::Right, false);
		Step({eKey::Right}, 3);
		EXPECT_EQ(RunSpeed(), 6.0f) << "letting go of the pad leaves the key running";
		Step({}, 3);
		EXPECT_EQ(RunSpeed(), 0.0f);

		Application::Gamepad::SetDown(eControl::South, true);
		Step({});
		EXPECT_EQ(State(), "Airborne");
		Application::Gamepad::SetDown(eControl::South, false);

		Application::Gamepad::SetDown(eControl::Start, true);
		m_game.ReactToInput();
		EXPECT_TRUE(m_probe.IsPaused());
		Application::Gamepad::SetDown(eControl::Start, false);
		m_game.ReactToInput();
		// Made after the pause, so that only what the restart logs is counted.
		const Testing::cLogCapture capture;
		Application::Gamepad::SetDown(eControl::Back, true);
		m_game.ReactToInput();
		EXPECT_FALSE(m_probe.IsPaused());
		const std::vector<std::string> lines = capture.GetLines();
		EXPECT_EQ(std::count(lines.begin(), lines.end(), "Parvelle: the run was restarted"), 1);
	}

	// A key pressed and let go between two steps was lost, and M and G could not be moved.
	TEST_F(ActionsTest, APressLetGoBetweenStepsActsAndMuteAndGhostAreRebindable)
	{
		Start("keys = { mute = {\"N\"}, ghost = {\"H\"} }\n");
		Application::Keyboard::SetKeyDown(eKey::Space, true);
		// The key is up again when the step runs, so looking at held keys alone would miss this
		// jump.
		Application::Keyboard::SetKeyDown(eKey::Space, false);
		Step({});
		EXPECT_EQ(State(), "Airborne") << "the jump pressed and let go before the step";
		ASSERT_TRUE(StepUntilGrounded());

		const bool wasMuted = Audio::IsMuted();
		const bool wasGhostShown = m_probe.IsGhostShown();
		Step({eKey::M});
		Step({eKey::G});
		EXPECT_EQ(Audio::IsMuted(), wasMuted) << "M no longer mutes";
		EXPECT_EQ(m_probe.IsGhostShown(), wasGhostShown) << "G no longer shows the ghost";
		for (const char* const name : {"N", "H"})
		{
			Application::Keyboard::SetKeyDown(Key(name), true);
			Application::Keyboard::SetKeyDown(Key(name), false);
		}
		Step({});
		EXPECT_NE(Audio::IsMuted(), wasMuted);
		EXPECT_NE(m_probe.IsGhostShown(), wasGhostShown);
		// The mute is kept by Audio and not by this game, so it is put back for the tests that
		// follow.
		Audio::SetMuted(wasMuted);

		// While paused no step runs and nothing reads the jump: only ReactToInput.
		Step({eKey::P});
		m_game.ReactToInput();
		ASSERT_TRUE(m_probe.IsPaused());
		Application::Keyboard::SetKeyDown(eKey::P, false);
		Application::Keyboard::SetKeyDown(eKey::Space, true);
		Application::Keyboard::SetKeyDown(eKey::Space, false);
		// This call must use up the Space press while the game is paused, or the step after the
		// resume would jump. It also sees P up, so that P going down again counts as a new press.
		m_game.ReactToInput();
		Application::Keyboard::SetKeyDown(eKey::P, true);
		m_game.ReactToInput();
		ASSERT_FALSE(m_probe.IsPaused());
		Step({});
		EXPECT_EQ(State(), "Grounded") << "a press made while paused does not act after it";
	}
}
