// Pausing from the keys the game reads on every pass: P toggles, a lost focus pauses, R while
// paused restarts and resumes, each change logged once. (That a paused replay keeps its run
// times is a whole-program test, Hud.test.cpp.)
#include "GameFixture.h"

#include <Support/cLogCapture.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		using Testing::GameFixture;

		class PauseTest : public GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
			}

			// One pass of the loop's input part with this key down or up; a key held stays held.
			void Pass(const bool i_isDown, const eKey i_key)
			{
				Application::Keyboard::SetKeyDown(i_key, i_isDown);
				m_game.ReactToInput();
			}
		};

		TEST_F(PauseTest, PPausesAndResumesALostFocusPausesAndRRestartsAndResumes)
		{
			Pass(true, eKey::P);
			EXPECT_TRUE(m_probe.IsPaused());
			EXPECT_EQ(m_probe.TimeScale(), 0.0f);
			Pass(true, eKey::P);
			EXPECT_TRUE(m_probe.IsPaused()) << "held, P is one press";
			Pass(false, eKey::P);
			Pass(true, eKey::P);
			EXPECT_FALSE(m_probe.IsPaused());
			EXPECT_EQ(m_probe.TimeScale(), 1.0f);

			Pass(false, eKey::P);
			Application::Keyboard::SetKeyDown(eKey::Right, true);
			Application::Keyboard::LoseFocus();
			m_game.ReactToInput();
			EXPECT_TRUE(m_probe.IsPaused());
			EXPECT_FALSE(Application::Keyboard::IsDown(eKey::Right)) << "a held key counts as released";

			const Testing::cLogCapture capture;
			Pass(true, eKey::R);
			EXPECT_FALSE(m_probe.IsPaused());
			const std::vector<std::string> lines = capture.GetLines();
			EXPECT_EQ(std::count(lines.begin(), lines.end(), "Parvelle: the run was restarted"), 1);
			Step({eKey::R});
			EXPECT_EQ(capture.GetLines().size(), lines.size()) << "R held on is the same press";
		}

		// Each change once, whatever made it: P held, a focus lost while paused and R while paused.
		TEST_F(PauseTest, EachPauseAndResumeIsLoggedOnce)
		{
			const Testing::cLogCapture capture;
			Pass(true, eKey::P);
			Pass(true, eKey::P);
			Application::Keyboard::LoseFocus();
			Pass(false, eKey::P);
			Pass(true, eKey::P);
			Application::Keyboard::LoseFocus();
			Pass(false, eKey::P);
			Pass(true, eKey::R);
			std::vector<std::string> lines = capture.GetLines();
			std::erase_if(lines, [](const std::string& i_line) { return !i_line.starts_with("Parvelle: "); });
			EXPECT_EQ(lines,
				(std::vector<std::string>{"Parvelle: the game was paused", "Parvelle: the game was resumed",
					"Parvelle: the game was paused", "Parvelle: the run was restarted",
					"Parvelle: the game was resumed"}));
		}
	}
}
