// The real program in a real window on a virtual display, driven as a user drives it.
#include "cGameDirectory.h"
#include "cVirtualDisplay.h"

#include <Application/Sdl/DrawableGeometry.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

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

			void SetUp() override
			{
				ASSERT_NE(m_display, nullptr);
				ASSERT_TRUE(m_display->IsRunning()) << "Xvfb could not be started";
			}
			void TearDown() override
			{
				if (m_program > 0)
				{
					kill(m_program, SIGKILL);
					waitpid(m_program, nullptr, 0);
				}
			}

			// Starts the program in the scratch directory, on the virtual display, with up to two options.
			void StartProgram(const char* i_option = nullptr, const char* i_value = nullptr)
			{
				m_program = fork();
				if (m_program == 0)
				{
					setenv("DISPLAY", m_display->GetName().c_str(), 1);
					execl(PARVELLE_PATH, PARVELLE_PATH, "--no-records", i_option, i_value, static_cast<char*>(nullptr));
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
			unsigned long StartProgramAndWaitForWindow(const char* i_option = nullptr, const char* i_value = nullptr)
			{
				StartProgram(i_option, i_value);
				return m_display->WaitForWindow(Title, 30.0);
			}

			void ExpectClientSize(const unsigned long i_window, const int i_width, const int i_height) const
			{
				int width = 0;
				int height = 0;
				ASSERT_TRUE(m_display->GetClientSize(i_window, width, height));
				EXPECT_EQ(width, i_width);
				EXPECT_EQ(height, i_height);
			}

			// Keys pressed before the game's loop runs would be lost: the sky in the top left
			// corner says it has drawn a frame.
			bool WaitUntilDrawing(const unsigned long i_window) const
			{
				return m_display->WaitForPixel(i_window, 2, 2, 0x546B9E, 60.0);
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
			// The suite's display: a fixture of its own may bring another.
			Testing::cVirtualDisplay* m_display = s_display;
			Testing::cGameDirectory m_directory;
			pid_t m_program = -1;
		};

		Testing::cVirtualDisplay* WindowTest::s_display = nullptr;
	}

	TEST_F(WindowTest, TheClientAreaIsTheGamesResolutionAndEscapeEndsTheProgramWithZero)
	{
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ExpectClientSize(window, 960, 540);
		ASSERT_TRUE(WaitUntilDrawing(window));
		ASSERT_TRUE(m_display->PressKey(window, "Escape"));
		EXPECT_EQ(WaitForExit(30.0), 0);
		EXPECT_EQ(LastLogLine(), "Closing log file");
	}

	TEST_F(WindowTest, TheSettingsFileChangesTheResolution)
	{
		m_directory.WriteFile("settings.ini", "resolutionWidth = 1280\nresolutionHeight = 720\n");
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ExpectClientSize(window, 1280, 720);
		ASSERT_TRUE(m_display->SendDeleteWindow(window));
		EXPECT_EQ(WaitForExit(30.0), 0);
	}

	TEST_F(WindowTest, TheWindowManagersCloseRequestEndsTheProgramWithZero)
	{
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ASSERT_TRUE(m_display->SendDeleteWindow(window));
		EXPECT_EQ(WaitForExit(30.0), 0);
		EXPECT_EQ(LastLogLine(), "Closing log file");
	}

	TEST_F(WindowTest, TheFullCourseReplayReachesTheGoalInAVisibleWindowToo)
	{
		const unsigned long window = StartProgramAndWaitForWindow("--replay", "data/replays/full-course.replay");
		ASSERT_NE(window, 0u);
		// The replay ends the program by itself once its last step has run.
		ASSERT_EQ(WaitForExit(300.0), 0);
		const std::string log = m_directory.ReadFile("brenvik.log");
		EXPECT_NE(log.find("\nParvelle: run 1 reached the goal in "), std::string::npos) << log;
		EXPECT_NE(log.find(" with 0 falls (best time of this session: "), std::string::npos) << log;
		EXPECT_EQ(log.find("Parvelle: fell at"), std::string::npos) << log;
	}

	TEST_F(WindowTest, HoldingRightForASecondReachesTheGameAsASecondOfRunning)
	{
		const unsigned long window = StartProgramAndWaitForWindow("--record", "run.replay");
		ASSERT_NE(window, 0u);
		ASSERT_TRUE(WaitUntilDrawing(window));
		ASSERT_TRUE(m_display->PressKey(window, "Right", 1.0));
		ASSERT_TRUE(m_display->PressKey(window, "Escape"));
		ASSERT_EQ(WaitForExit(30.0), 0);
		// The recording holds the key as the game read it: down from one step to a later one (and where the pointer
		// that xdotool moved over the window went, after the keys).
		const std::string recording = m_directory.ReadFile("run.replay");
		// The first step line with Right, its first word the step (the pins' lines start with a word).
		size_t lineStart = 0;
		size_t nextLine = 0;
		for (; lineStart < recording.size(); lineStart = nextLine)
		{
			nextLine = std::min(recording.find('\n', lineStart), recording.size()) + 1;
			const std::string line = recording.substr(lineStart, nextLine - lineStart);
			if (std::isdigit(static_cast<unsigned char>(line[0])) &&
				(line.find(" Right ") != std::string::npos || line.find(" Right\n") != std::string::npos))
			{
				break;
			}
		}
		ASSERT_LT(lineStart, recording.size()) << recording;
		const long from = std::stol(recording.substr(lineStart));
		const long until = std::stol(recording.substr(nextLine, recording.find(' ', nextLine) - nextLine));
		// About sixty steps (a loaded machine may count a few less or more). What those steps do to the
		// player is deterministic and checked by playing the same keys in game_parts_tests.
		EXPECT_GE(until - from, 30) << recording;
	}

	// The program's own XGetGeometry, as the software renderer reads it after each swap: without
	// looking at the status, so a failed query must still leave a usable size.
	TEST_F(WindowTest, AFailedGeometryQueryAnswersAnEmptyDrawableAndOthersAreXlibs)
	{
		ASSERT_TRUE(Application::DrawableGeometry::Guard());
		Display* const display = XOpenDisplay(s_display->GetName().c_str());
		ASSERT_NE(display, nullptr);
		const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 32, 0, 0, 0);
		XDestroyWindow(display, gone);
		XSync(display, False);
		const struct
		{
			Drawable drawable;
			Status status;
			unsigned int width;
			unsigned int height;
		} cases[] = {{DefaultRootWindow(display), 1, 1920, 1080}, {gone, 0, 1, 1}};
		for (const auto& c : cases)
		{
			Window root = 7;
			int x = 7, y = 7;
			unsigned int width = 7, height = 7, border = 7, depth = 7;
			EXPECT_EQ(XGetGeometry(display, c.drawable, &root, &x, &y, &width, &height, &border, &depth), c.status);
			EXPECT_EQ(width, c.width) << c.drawable;
			EXPECT_EQ(height, c.height) << c.drawable;
			EXPECT_EQ(x, 0) << c.drawable;
			EXPECT_EQ(border, 0u) << c.drawable;
		}
		XCloseDisplay(display);
	}

	// F4 is read from the window's own key events: its panel darkens the sky in the top right corner, and F4 again
	// takes it away.
	TEST_F(WindowTest, F4ShowsTheStateViewAndF4AgainHidesIt)
	{
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		ASSERT_TRUE(WaitUntilDrawing(window));
		constexpr int X = 940;
		constexpr int Y = 20;
		constexpr uint32_t Sky = 0x546B9E;
		// The sky under the panel's black at 0.55.
		constexpr uint32_t UnderPanel = 0x263047;
		ASSERT_TRUE(m_display->WaitForPixel(window, X, Y, Sky, 10.0));
		ASSERT_TRUE(m_display->PressKey(window, "F4"));
		EXPECT_TRUE(m_display->WaitForPixel(window, X, Y, UnderPanel, 10.0));
		ASSERT_TRUE(m_display->PressKey(window, "F4"));
		EXPECT_TRUE(m_display->WaitForPixel(window, X, Y, Sky, 10.0));
		ASSERT_TRUE(m_display->PressKey(window, "Escape"));
		EXPECT_EQ(WaitForExit(30.0), 0);
	}

	// A desktop with a window manager, as fullscreen needs one: the manager gives the window the screen.
	class FullscreenTest : public WindowTest
	{
	protected:
		static constexpr uint32_t Sky = 0x546B9E;
		static constexpr int Side = 540;

		static void SetUpTestSuite() { s_managedDisplay = new Testing::cVirtualDisplay(true); }
		static void TearDownTestSuite()
		{
			delete s_managedDisplay;
			s_managedDisplay = nullptr;
		}
		FullscreenTest() { m_display = s_managedDisplay; }

		bool WaitForClientSize(const unsigned long i_window, const int i_width, const int i_height) const
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			int width = 0;
			int height = 0;
			while (std::chrono::steady_clock::now() < deadline)
			{
				if (m_display->GetClientSize(i_window, width, height) && width == i_width && height == i_height)
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(50));
			}
			ADD_FAILURE() << "the window is " << width << " x " << height << ", not " << i_width << " x " << i_height;
			return false;
		}

		// Waits until the pixel shows something other than the sky: the scene drawn there.
		bool WaitForScene(const unsigned long i_window, const int i_x, const int i_y) const
		{
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			uint32_t rgb = Sky;
			while (std::chrono::steady_clock::now() < deadline)
			{
				if (m_display->ReadPixel(i_window, i_x, i_y, rgb) && rgb != Sky)
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(50));
			}
			return false;
		}

		// The program with a Side x Side picture, once the scene shows in it; 0 if it never does.
		unsigned long StartSquareWindow()
		{
			m_directory.WriteFile("settings.ini", "resolutionWidth = 540\nresolutionHeight = 540\n");
			const unsigned long window = StartProgramAndWaitForWindow();
			// The roof the player starts on fills the picture's bottom left corner.
			const bool isShowing = window != 0 && WaitUntilDrawing(window) && WaitForScene(window, 2, Side - 3);
			return isShowing ? window : 0;
		}

		static Testing::cVirtualDisplay* s_managedDisplay;
	};

	Testing::cVirtualDisplay* FullscreenTest::s_managedDisplay = nullptr;

	TEST_F(FullscreenTest, F11AndAltEnterToggleAScreenWideWindowWhosePictureKeepsItsShapeBetweenBars)
	{
		const unsigned long window = StartSquareWindow();
		ASSERT_NE(window, 0u);

		ASSERT_TRUE(m_display->PressKey(window, "F11"));
		int screenWidth = 0;
		int screenHeight = 0;
		ASSERT_TRUE(m_display->GetScreenSize(screenWidth, screenHeight));
		ASSERT_TRUE(WaitForClientSize(window, screenWidth, screenHeight));
		// A square as high as the screen, in its middle; the bars either side are the sky's colour.
		const int pictureLeft = (screenWidth - screenHeight) / 2;
		const int bottom = screenHeight - 3;
		EXPECT_TRUE(WaitForScene(window, pictureLeft + 2, bottom)) << "the picture's bottom left corner";
		EXPECT_TRUE(m_display->WaitForPixel(window, pictureLeft - 3, bottom, Sky, 5.0)) << "the left bar";
		EXPECT_TRUE(m_display->WaitForPixel(window, 2, bottom, Sky, 5.0)) << "the left bar's far edge";
		EXPECT_TRUE(m_display->WaitForPixel(window, pictureLeft + screenHeight + 2, bottom, Sky, 5.0))
			<< "the right bar";

		ASSERT_TRUE(m_display->PressKey(window, "alt+Return"));
		ASSERT_TRUE(WaitForClientSize(window, Side, Side));
		EXPECT_TRUE(WaitForScene(window, 2, Side - 3)) << "the picture fills the window again";
		ASSERT_TRUE(m_display->PressKey(window, "Escape"));
		EXPECT_EQ(WaitForExit(30.0), 0);
		const std::string log = m_directory.ReadFile("brenvik.log");
		EXPECT_NE(log.find("\nThe main window is now fullscreen\n"), std::string::npos) << log;
		EXPECT_NE(log.find("\nThe main window is no longer fullscreen\n"), std::string::npos) << log;
	}

	TEST_F(FullscreenTest, TheSettingStartsTheWindowFullscreen)
	{
		m_directory.WriteFile("settings.ini", "fullscreen = true\n");
		const unsigned long window = StartProgramAndWaitForWindow();
		ASSERT_NE(window, 0u);
		int screenWidth = 0;
		int screenHeight = 0;
		ASSERT_TRUE(m_display->GetScreenSize(screenWidth, screenHeight));
		EXPECT_TRUE(WaitForClientSize(window, screenWidth, screenHeight));
		ASSERT_TRUE(m_display->SendDeleteWindow(window));
		EXPECT_EQ(WaitForExit(30.0), 0);
	}

	// The window manager's resize and maximise reach the program as fullscreen does: the picture
	// keeps the start-up resolution's shape, centred between bars of the sky's colour.
	TEST_F(FullscreenTest, TheWindowManagerResizesAndMaximisesTheWindowAndThePictureKeepsItsShape)
	{
		const unsigned long window = StartSquareWindow();
		ASSERT_NE(window, 0u);

		ASSERT_TRUE(m_display->AskForClientSize(window, 800, Side));
		ASSERT_TRUE(WaitForClientSize(window, 800, Side));
		const int resizedLeft = (800 - Side) / 2;
		EXPECT_TRUE(WaitForScene(window, resizedLeft + 2, Side - 3)) << "the picture's bottom left corner";
		EXPECT_TRUE(m_display->WaitForPixel(window, resizedLeft - 3, Side - 3, Sky, 5.0)) << "the left bar";

		ASSERT_TRUE(m_display->AskToMaximize(window));
		int width = 0;
		int height = 0;
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (std::chrono::steady_clock::now() < deadline && (width <= 800 || height <= Side))
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
			ASSERT_TRUE(m_display->GetClientSize(window, width, height));
		}
		ASSERT_GT(height, Side) << "the window was not maximised: " << width << " x " << height;
		ASSERT_GT(width, height);
		const int maximizedLeft = (width - height) / 2;
		EXPECT_TRUE(WaitForScene(window, maximizedLeft + 2, height - 3)) << "the picture's bottom left corner";
		EXPECT_TRUE(m_display->WaitForPixel(window, maximizedLeft - 3, height - 3, Sky, 5.0)) << "the left bar";
		EXPECT_TRUE(m_display->WaitForPixel(window, maximizedLeft + height + 2, height - 3, Sky, 5.0))
			<< "the right bar";

		ASSERT_TRUE(m_display->PressKey(window, "Escape"));
		EXPECT_EQ(WaitForExit(30.0), 0);
		// The resolution is the start-up one throughout: only the drawable changed.
		const std::string log = m_directory.ReadFile("brenvik.log");
		EXPECT_NE(log.find("\nThe main window's drawable is now 800 x 540; the picture is 540 x 540 at (130, 0)\n"),
			std::string::npos)
			<< log;
		EXPECT_EQ(m_directory.ReadFile("settings.ini"), "resolutionWidth = 540\nresolutionHeight = 540\n");
	}

	// What other clients of the server can do to the window: each ends the program through its
	// own clean-up, never through Xlib's exit() under the running loop thread, nor through the
	// software renderer's crash when the loss meets a frame being presented (in some runs it does).
	class WindowLossTest : public WindowTest
	{
	protected:
		void ExpectLossEndsTheProgram(bool (Testing::cVirtualDisplay::*i_act)(unsigned long) const,
			const int i_exitCode, const char* const i_line)
		{
			const unsigned long window = StartProgramAndWaitForWindow();
			ASSERT_NE(window, 0u);
			ASSERT_TRUE(WaitUntilDrawing(window));
			ASSERT_TRUE((m_display->*i_act)(window));
			ASSERT_EQ(WaitForExit(30.0), i_exitCode) << i_line << "\n" << m_directory.ReadFile("brenvik.log");
			const std::string log = m_directory.ReadFile("brenvik.log");
			EXPECT_NE(log.find(std::string("\n") + i_line + "\n"), std::string::npos) << log;
			EXPECT_EQ(log.find("Not every"), std::string::npos) << log;
			EXPECT_EQ(LastLogLine(), "Closing log file");
		}
	};

	TEST_F(WindowLossTest, AWindowDestroyedFromOutsideEndsAsAClose)
	{
		ExpectLossEndsTheProgram(&Testing::cVirtualDisplay::DestroyWindow, 0,
			"The main window was destroyed from outside the program, which ends as when it is closed");
	}

	TEST_F(WindowLossTest, ABrokenConnectionEndsTheProgramWithOneLine)
	{
		ExpectLossEndsTheProgram(
			&Testing::cVirtualDisplay::KillClientOf, 1, "SDL lost the connection to the display, so the program ends");
	}
}
