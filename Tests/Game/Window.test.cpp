// The real program in a real window on a virtual display, driven as a user drives it.
#include "cVirtualDisplay.h"

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		constexpr const char* Title = "Parvelle -- OpenGL";

		class WindowTest : public testing::Test
		{
		protected:
			static void SetUpTestSuite() { s_display = new Testing::cVirtualDisplay(); }
			static void TearDownTestSuite()
			{
				delete s_display;
				s_display = nullptr;
			}

			void SetUp() override { ASSERT_TRUE(s_display->IsRunning()) << "Xvfb could not be started"; }
			void TearDown() override
			{
				if (m_program > 0)
				{
					kill(m_program, SIGKILL);
					waitpid(m_program, nullptr, 0);
				}
			}

			// Starts the program in the scratch directory, on the virtual display.
			void StartProgram()
			{
				m_program = fork();
				if (m_program == 0)
				{
					setenv("DISPLAY", s_display->GetName().c_str(), 1);
					execl(PARVELLE_PATH, PARVELLE_PATH, static_cast<char*>(nullptr));
					_exit(127);
				}
				ASSERT_GT(m_program, 0);
			}

			// The exit code, or -1 if the program did not end within i_seconds.
			int WaitForExit(const double i_seconds)
			{
				const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(i_seconds);
				while (std::chrono::steady_clock::now() < deadline)
				{
					int status = 0;
					if (waitpid(m_program, &status, WNOHANG) == m_program)
					{
						m_program = -1;
						return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
					}
					std::this_thread::sleep_for(std::chrono::milliseconds(20));
				}
				return -1;
			}

			// Starts the program and waits for its window to be shown; 0 if it never is.
			unsigned long StartProgramAndWaitForWindow()
			{
				StartProgram();
				return s_display->WaitForWindow(Title, 30.0);
			}

			void ExpectClientSize(const unsigned long i_window, const int i_width, const int i_height) const
			{
				int width = 0;
				int height = 0;
				ASSERT_TRUE(s_display->GetClientSize(i_window, width, height));
				EXPECT_EQ(width, i_width);
				EXPECT_EQ(height, i_height);
			}

			std::string LastLogLine() const
			{
				std::string log = m_directory.ReadFile("brenvik.log");
				if (!log.empty() && log.back() == '\n')
				{
					log.pop_back();
				}
				return log.substr(log.find_last_of('\n') + 1);
			}

			static Testing::cVirtualDisplay* s_display;
			Testing::cScratchDirectory m_directory;
			pid_t m_program = -1;
		};

		Testing::cVirtualDisplay* WindowTest::s_display = nullptr;
	}

	TEST_F(WindowTest, TheClientAreaIsTheGamesResolutionAndEscapeEndsTheProgramWithZero)
	{
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ExpectClientSize(window, 960, 540);
		ASSERT_TRUE(s_display->PressKey(window, "Escape"));
		EXPECT_EQ(WaitForExit(30.0), 0);
		EXPECT_EQ(LastLogLine(), "Closing log file");
	}

	TEST_F(WindowTest, TheSettingsFileChangesTheResolution)
	{
		m_directory.WriteFile("settings.ini", "resolutionWidth = 1280\nresolutionHeight = 720\n");
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ExpectClientSize(window, 1280, 720);
		ASSERT_TRUE(s_display->SendDeleteWindow(window));
		EXPECT_EQ(WaitForExit(30.0), 0);
	}

	TEST_F(WindowTest, TheWindowManagersCloseRequestEndsTheProgramWithZero)
	{
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ASSERT_TRUE(s_display->SendDeleteWindow(window));
		EXPECT_EQ(WaitForExit(30.0), 0);
		EXPECT_EQ(LastLogLine(), "Closing log file");
	}
}
