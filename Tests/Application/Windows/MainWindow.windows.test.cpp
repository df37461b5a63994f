// The Win32 main window under Wine: the measured client area, the settings that change it, the
// exit request's close message and the quit it ends in, and the failure lines.
#include <Application/Display.h>
#include <Application/iApplication.h>
#include <Application/Keyboard.h>
#include <Application/MainWindow.h>
#include <Application/Mouse.h>
#include <Application/Settings.h>
#include <Platform/Log.h>
#include <Platform/Windows/WindowsApi.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace brenvik
{
	namespace
	{
		// Opens a real window through the application, drives it with window messages, exit
		// requests and display requests, and checks what Windows, the input state and the log then
		// report. Posted messages wait in the queue until the test pumps them, while sent ones
		// reach the window procedure before the call returns. The fixture gives each test its own
		// scratch directory and log capture, and closes the window afterwards. Keyboard, mouse and
		// display state live outside the fixture, so the tests that use them clear them
		// themselves.
		constexpr const char* Title = "Brenvik Window Test";

		class cWindowApplication final : public Application::iApplication
		{
		public:
			// The size the window gets where the settings file names none; each dimension can be
			// overridden alone.
			void GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const override
			{
				o_width = 640;
				o_height = 360;
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return Title; }
			const char* GetWindowClassLabel() const override { return "Brenvik Window Test Class"; }

			// Null once the window is destroyed, whether by CloseMainWindow or by a pumped close
			// message, so the tests use it to tell that the window is gone.
			HWND GetWindow() const { return reinterpret_cast<HWND>(m_window); }
			void AskToExit(const int32_t i_exitCode) { RequestExit(i_exitCode); }
		};

		struct sSize
		{
			long width;
			long height;
			bool operator==(const sSize&) const = default;
		};

		sSize GetClientSize(const HWND i_window)
		{
			RECT client{};
			EXPECT_TRUE(GetClientRect(i_window, &client));
			// A client rectangle starts at 0, 0, so these differences are simply its right and
			// bottom edges.
			return {client.right - client.left, client.bottom - client.top};
		}

		// Pumps as the entry point does until the destroyed window's quit arrives, or gives up.
		bool PumpUntilQuit(int32_t& o_exitCode)
		{
			bool hasQuit = false;
			// The bound turns a quit that never arrives into a false return instead of a hung
			// test. The exit code counts only when this returns true.
			for (int pass = 0; pass < 100000 && !hasQuit; ++pass)
			{
				Application::PumpOneMessage(hasQuit, o_exitCode);
			}
			return hasQuit;
		}

		// The members are built before the constructor's body and destroyed after the
		// destructor's, so both settings resets and the closing of the window happen while the
		// scratch directory and the log capture exist.
		class MainWindowTest : public testing::Test
		{
		protected:
			MainWindowTest() { Settings::ResetForTesting(); }
			~MainWindowTest() override
			{
				// Closes the window even when an ASSERT ended the test early; after a test that
				// closed it itself, this is a second call.
				m_application.CloseMainWindow();
				Settings::ResetForTesting();
			}

			Testing::cScratchDirectory m_directory;
			Testing::cLogCapture m_log;
			cWindowApplication m_application;
		};
	}

	TEST_F(MainWindowTest, TheClientAreaIsExactlyTheResolutionAndTheFrameIsOutside)
	{
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		const HWND window = m_application.GetWindow();
		ASSERT_NE(window, nullptr);
		EXPECT_EQ(GetClientSize(window), (sSize{640, 360}));
		RECT outer{};
		ASSERT_TRUE(GetWindowRect(window, &outer));
		EXPECT_GT(outer.right - outer.left, 640);
		EXPECT_GT(outer.bottom - outer.top, 360);
		// A sizing border and a maximise box: the renderer fits the picture to any client size.
		EXPECT_EQ(
			GetWindowLongPtrW(window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX), WS_THICKFRAME | WS_MAXIMIZEBOX);
		EXPECT_TRUE(m_log.HasLine("Registered main window class \"Brenvik Window Test Class\""));
		EXPECT_TRUE(m_log.HasLine("Created main window \"Brenvik Window Test\""));
		EXPECT_TRUE(m_log.HasLine("Set main window resolution to 640 x 360"));

		// Cleared so that the comparison below sees only the lines of closing, in their order: the
		// window goes before its class.
		m_log.Clear();
		EXPECT_EQ(m_application.CloseMainWindow(), Outcomes::Success);
		EXPECT_EQ(m_application.GetWindow(), nullptr);
		EXPECT_EQ(
			m_log.GetLines(), (std::vector<std::string>{"Destroyed main window", "Unregistered main window class"}));
	}

	TEST_F(MainWindowTest, ASettingsFileWithOnlyAWidthChangesOnlyTheWidth)
	{
		// Written before the window opens, because opening reads the resolution. The height has no
		// line and stays at the application's 360.
		m_directory.WriteFile("settings.ini", "resolutionWidth = 800\n");
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		EXPECT_EQ(GetClientSize(m_application.GetWindow()), (sSize{800, 360}));
		EXPECT_TRUE(m_log.HasLine("Set main window resolution to 800 x 360"));
	}

	TEST_F(MainWindowTest, AnExitRequestFromAnotherThreadEndsInAQuitCarryingItsExitCode)
	{
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		// From the loop thread's side, while the main thread is not pumping: a posted close
		// message cannot wait for it.
		std::thread([this] { m_application.AskToExit(7); }).join();
		// Starts at a value no request here uses, so the 7 can only have come with the quit.
		int32_t exitCode = -1;
		ASSERT_TRUE(PumpUntilQuit(exitCode));
		EXPECT_EQ(exitCode, 7);
		EXPECT_EQ(m_application.GetWindow(), nullptr);

		// The window is gone already: clean-up only unregisters the class.
		m_log.Clear();
		EXPECT_EQ(m_application.CloseMainWindow(), Outcomes::Success);
		EXPECT_EQ(m_log.GetLines(), (std::vector<std::string>{"Unregistered main window class"}));
	}

	TEST_F(MainWindowTest, TheCloseMessageDestroysTheWindowWithTheCurrentExitCode)
	{
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		ASSERT_TRUE(PostMessageW(m_application.GetWindow(), WM_CLOSE, 0, 0));
		int32_t exitCode = -1;
		ASSERT_TRUE(PumpUntilQuit(exitCode));
		// Nobody called RequestExit, so the quit carries the initial code 0.
		EXPECT_EQ(exitCode, 0);
		EXPECT_EQ(m_application.GetWindow(), nullptr);
	}

	TEST_F(MainWindowTest, KeyMessagesSetTheKeyOfTheirScanCodeAndALostFocusReleasesIt)
	{
		using Application::Keyboard::eKey;
		Application::Keyboard::Reset();
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		const HWND window = m_application.GetWindow();
		const auto pump = []
		{
			// Drains the queue: the loop ends when no message was pumped or a quit arrived.
			bool hasQuit = false;
			int32_t exitCode = 0;
			while (Application::PumpOneMessage(hasQuit, exitCode) && !hasQuit)
			{
			}
		};
		// The left arrow is E0 4B; the plain 4B is the keypad's 4.
		ASSERT_TRUE(PostMessageW(window, WM_KEYDOWN, VK_LEFT, 1 | (0x4B << 16) | (1 << 24)));
		// Bit 29 is the Alt flag of a system key message. F5 arrives this way to show that both
		// kinds of key-down set a key.
		ASSERT_TRUE(PostMessageW(window, WM_SYSKEYDOWN, VK_F5, 1 | (0x3F << 16) | (1 << 29)));
		pump();
		EXPECT_TRUE(Application::Keyboard::IsDown(eKey::Left));
		EXPECT_TRUE(Application::Keyboard::IsDown(eKey::F5));
		// A real key-up has bits 30 and 31 set, for a key that was down and is now being released.
		// Scan code and extended bit must match the key-down, or another key would be released.
		ASSERT_TRUE(PostMessageW(window, WM_KEYUP, VK_LEFT, 1 | (0x4B << 16) | (1 << 24) | (3u << 30)));
		pump();
		EXPECT_FALSE(Application::Keyboard::IsDown(eKey::Left));
		// F5 never got a key-up, so only the lost focus can release it. Sent rather than posted,
		// the message needs no pump.
		SendMessageW(window, WM_KILLFOCUS, 0, 0);
		EXPECT_FALSE(Application::Keyboard::IsDown(eKey::F5));
		Application::Keyboard::Reset();
	}

	TEST_F(MainWindowTest, MouseMessagesPlaceThePointerAndSetTheLeftButtonAndALostFocusReleasesIt)
	{
		namespace Mouse = Application::Mouse;
		Mouse::Reset();
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		const HWND window = m_application.GetWindow();
		// Without a renderer the picture is the window: its pixels are the overlay's.
		SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(120, 45));
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{120, 45}));
		SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(121, 46));
		// The button message carries its own position, so the pointer moves without a
		// WM_MOUSEMOVE.
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{121, 46}));
		EXPECT_EQ(Mouse::GetLeftButtonState(),
			Application::Keyboard::DownBit | Application::Keyboard::PressedSinceLastQueryBit);
		// Held and captured, the pointer may leave the client area; its place stops at the edge.
		SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-8, 50));
		// The -8 travels as the 16-bit word 0xFFF8 and must be read as signed. Read as 65528, it
		// would land at the right edge instead of 0.
		EXPECT_EQ(Mouse::GetPointer(), (Mouse::sPoint{0, 50}));
		SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 50));
		EXPECT_FALSE(Mouse::IsLeftButtonDown());
		// Pressed again so that the lost focus has a held button to release.
		SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 50));
		SendMessageW(window, WM_KILLFOCUS, 0, 0);
		EXPECT_FALSE(Mouse::IsLeftButtonDown());
		Mouse::Reset();
	}

	TEST_F(MainWindowTest, DisplayRequestsChangeTheClientAreaAndFullscreenAndWhatTheStateReports)
	{
		namespace Display = Application::Display;
		ASSERT_EQ(m_application.OpenMainWindow({}), Outcomes::Success);
		const HWND window = m_application.GetWindow();
		// A request only waits until ApplyRequests runs, so each step below makes its request
		// first and then reads the state through this.
		const auto apply = [&]
		{
			Display::ApplyRequests(reinterpret_cast<tWindowHandle>(window));
			return Display::GetState();
		};
		const Display::sState start = apply();
		// An ASSERT, because the first entry of the list is read below.
		ASSERT_GT(start.windowSizeCount, 0u);
		EXPECT_EQ(start.clientSize, (Display::sWindowSize{640, 360}));
		const Display::sWindowSize size = start.windowSizes[0];
		RECT before{};
		ASSERT_TRUE(GetWindowRect(window, &before));
		Display::RequestWindowSize(size);
		const Display::sState sized = apply();
		EXPECT_EQ(sized.clientSize, size);
		// Asks Windows as well, so that the reported state cannot agree with the request alone.
		EXPECT_EQ(GetClientSize(window), (sSize{static_cast<long>(size.width), static_cast<long>(size.height)}));
		RECT after{};
		ASSERT_TRUE(GetWindowRect(window, &after));
		EXPECT_EQ(after.left, before.left) << "its place stays";
		EXPECT_EQ(after.top, before.top);
		Display::RequestFullscreen(true);
		EXPECT_TRUE(apply().isFullscreen);
		Display::RequestFullscreen(false);
		const Display::sState windowed = apply();
		EXPECT_FALSE(windowed.isFullscreen);
		// Leaving fullscreen returns to the size requested before it, not to the 640 x 360 the
		// window opened with.
		EXPECT_EQ(windowed.clientSize, size);
		// One size request and two fullscreen requests; the first apply had nothing to answer and
		// adds nothing.
		EXPECT_EQ(windowed.answeredRequestCount, 3u);
		Display::Forget();
	}

	TEST_F(MainWindowTest, FailuresAreLoggedWithTheSystemsText)
	{
		// The registration functions are called directly, without a window, so the missing window
		// procedure is never needed.
		uint16_t atom = 0;
		ASSERT_EQ(
			Application::RegisterMainWindowClass("Brenvik Twice", nullptr, nullptr, nullptr, atom), Outcomes::Success);
		uint16_t secondAtom = 0;
		// A class name can be registered only once per module, which makes the second call fail;
		// its atom stays 0.
		EXPECT_EQ(Application::RegisterMainWindowClass("Brenvik Twice", nullptr, nullptr, nullptr, secondAtom),
			Outcomes::Failure);
		EXPECT_EQ(secondAtom, 0);
		EXPECT_EQ(Application::UnregisterMainWindowClass(atom, nullptr), Outcomes::Success);

		// The atom was released just above, so Windows no longer knows the class and refuses.
		EXPECT_EQ(Application::UnregisterMainWindowClass(atom, nullptr), Outcomes::Failure);
		// The log's own opening line may come first.
		const auto lineStartingWith = [this](const std::string& i_start)
		{
			for (const std::string& line : m_log.GetLines())
			{
				// Searching backwards from position 0 can match only at the start of the line.
				if (line.rfind(i_start, 0) == 0)
				{
					return line;
				}
			}
			// Empty stands for no such line, which the checks below compare against.
			return std::string();
		};
		EXPECT_NE(lineStartingWith("Windows failed to register the main window class: "), "");
		const std::string unregisterLine = lineStartingWith("Windows failed to unregister the main window class: ");
		ASSERT_NE(unregisterLine, "");
		// The system's text, not a number.
		EXPECT_EQ(unregisterLine.find("Windows System Code"), std::string::npos) << unregisterLine;
		// One line for each of the two failures, plus the log's opening line if it was captured;
		// the successful calls write none.
		EXPECT_EQ(m_log.GetLines().size(), m_log.HasLine("Opened log file \"brenvik.log\"") ? 3u : 2u);
	}
}
