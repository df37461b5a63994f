// The main window on Windows: a registered class, CreateWindowExW with the window procedure
// that ties the window to its application through GWLP_USERDATA, the measure-and-move sizing
// that makes the client area exactly the resolution, and the PeekMessageW pump. Keys come from
// the window's key messages, by their scan codes; pads are read with XInput on each pass that
// finds no message.
#include "../MainWindow.h"

#include "../DebugViews.h"
#include "../DeterministicRun.h"
#include "../Fullscreen.h"
#include "../GraphicsApiName.h"
#include "../Keyboard.h"
#include "../Mouse.h"
#include "../RunOptions.h"
#include "EntryArguments.windows.h"
#include "Gamepad.windows.h"
#include "ScanCodes.windows.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>
#include <Platform/Os.h>

#include <atomic>

namespace brenvik::Application
{
	const char* const GraphicsApiName = "Direct3D";

	namespace EntryArguments
	{
		HINSTANCE s_instance = nullptr;
		int s_showCommand = SW_SHOWDEFAULT;
	}

	namespace
	{
		// WS_EX_OVERLAPPEDWINDOW: a sunken client edge and a raised window edge.
		constexpr DWORD WindowExtendedStyle = 0x00000300;
		// A caption, a system menu, a sizing border and the minimise and maximise boxes: the renderer
		// fits the resolution's picture to whatever client size results.
		constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

		// The window an exit request closes. Written on the main thread as the window comes and
		// goes, read by the loop thread when it posts.
		std::atomic<HWND> s_closeTarget = nullptr;
		// Main thread only.
		bool s_isHeadless = false;

		HWND ToWindow(const tWindowHandle i_window)
		{
			return reinterpret_cast<HWND>(i_window);
		}

		tWindowHandle FromWindow(const HWND i_window)
		{
			return reinterpret_cast<tWindowHandle>(i_window);
		}

		// The portable entry knows no instance; WinMain's stands in for it, and without a WinMain
		// (a test program) the program's own module is the same thing.
		HINSTANCE ChooseInstance(void* const i_instance)
		{
			if (i_instance)
			{
				return static_cast<HINSTANCE>(i_instance);
			}
			return EntryArguments::s_instance ? EntryArguments::s_instance : GetModuleHandleW(nullptr);
		}

		std::string DescribeLastError()
		{
			return Os::DescribeSystemError(GetLastError());
		}

		HICON LoadApplicationIcon(const HINSTANCE i_instance, const uint16_t* const i_resource)
		{
			if (i_resource)
			{
				// A program built without the icon resource gets the default icon, not none.
				if (const HICON icon = LoadIconW(i_instance, MAKEINTRESOURCEW(*i_resource)))
				{
					return icon;
				}
			}
			return LoadIconW(nullptr, IDI_APPLICATION);
		}

		// A key message's key into the table; a replay's keys are the replay's alone. Repeats while
		// held come as downs and are no new press.
		void HandleKeyMessage(const UINT i_message, const WPARAM i_wParam, const LPARAM i_lParam)
		{
			Keyboard::eKey key;
			if (DeterministicRun::IsReplaying() ||
				!ScanCodes::TranslateKeyMessage(static_cast<uint64_t>(i_lParam), static_cast<uint64_t>(i_wParam), key))
			{
				return;
			}
			Keyboard::SetKeyDown(key, i_message == WM_KEYDOWN || i_message == WM_SYSKEYDOWN);
		}

		LRESULT HandleCreation(const HWND i_window, const WPARAM i_wParam, const LPARAM i_lParam)
		{
			const auto* const creation = reinterpret_cast<const CREATESTRUCTW*>(i_lParam);
			auto* const application = static_cast<iApplication*>(creation->lpCreateParams);
			sMainWindowAccess::SetWindow(*application, FromWindow(i_window));
			SetLastError(0);
			// 0 with no error only means that the slot was empty before.
			if (SetWindowLongPtrW(i_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application)) == 0 &&
				GetLastError() != 0)
			{
				Log::WriteError("Windows failed to set the main window's user data: %s", DescribeLastError().c_str());
				sMainWindowAccess::SetWindow(*application, nullptr);
				return FALSE;
			}
			return DefWindowProcW(i_window, WM_NCCREATE, i_wParam, i_lParam);
		}

		LRESULT HandleLastMessage(const HWND i_window)
		{
			auto* const application = reinterpret_cast<iApplication*>(GetWindowLongPtrW(i_window, GWLP_USERDATA));
			if (s_closeTarget.load() == i_window)
			{
				s_closeTarget = nullptr;
			}
			if (!application)
			{
				PostQuitMessage(0);
				return 0;
			}
			sMainWindowAccess::SetWindow(*application, nullptr);
			PostQuitMessage(sMainWindowAccess::GetExitCode(*application));
			return 0;
		}

		constexpr LPARAM KeyWasDownBit = LPARAM{1} << 30;
		constexpr LPARAM AltIsDownBit = LPARAM{1} << 29;

		bool IsFullscreenKey(const UINT i_message, const WPARAM i_wParam, const LPARAM i_lParam)
		{
			if ((i_lParam & KeyWasDownBit) != 0)
			{
				return false;
			}
			return (i_message == WM_KEYDOWN && i_wParam == VK_F11) ||
				(i_message == WM_SYSKEYDOWN && i_wParam == VK_RETURN && (i_lParam & AltIsDownBit) != 0);
		}

		// How the window is shown rather than what the game reads: the fullscreen keys and a new
		// client size. True when the message was one of them, with its result in o_result.
		bool HandleDisplayMessage(
			const HWND i_window, const UINT i_message, const WPARAM i_wParam, const LPARAM i_lParam, LRESULT& o_result)
		{
			o_result = 0;
			if (IsFullscreenKey(i_message, i_wParam, i_lParam))
			{
				Fullscreen::Toggle(FromWindow(i_window));
				return true;
			}
			// Alt+Enter's character would otherwise ring the system's bell.
			if (i_message == WM_SYSCHAR && i_wParam == VK_RETURN)
			{
				return true;
			}
			if (i_message == WM_SIZE && i_wParam != SIZE_MINIMIZED)
			{
				Renderer::ResizeSurface(LOWORD(i_lParam), HIWORD(i_lParam));
				if (!DeterministicRun::IsReplaying())
				{
					Mouse::FollowResize();
				}
				return true;
			}
			return false;
		}

		// F3 and F4 switch the debug views, in a replay as well: they are no keys of the game's. A
		// key held down repeats with bit 30 set; Alt+F4 comes as a system key and closes.
		bool ToggleDebugView(const WPARAM i_virtualKey, const LPARAM i_flags)
		{
			if ((i_flags & (LPARAM{1} << 30)) != 0)
			{
				return false;
			}
			switch (i_virtualKey)
			{
			case VK_F3: DebugViews::Toggle(DebugViews::eView::Colliders); return true;
			case VK_F4: DebugViews::Toggle(DebugViews::eView::State); return true;
			default: return false;
			}
		}

		// The pointer's moves and the left button, which the game reads as it reads keys; a replay's are the
		// replay's alone. The button's up comes even outside the window while it is held (the capture).
		void HandleMouseMessage(const HWND i_window, const UINT i_message, const LPARAM i_lParam)
		{
			if (DeterministicRun::IsReplaying())
			{
				return;
			}
			// Signed: a captured pointer may be left of or above the client area.
			Mouse::PlaceFromWindow(static_cast<int16_t>(LOWORD(i_lParam)), static_cast<int16_t>(HIWORD(i_lParam)));
			if (i_message == WM_LBUTTONDOWN)
			{
				SetCapture(i_window);
				Mouse::SetLeftButtonDown(true);
			}
			else if (i_message == WM_LBUTTONUP)
			{
				ReleaseCapture();
				Mouse::SetLeftButtonDown(false);
			}
		}

		LRESULT CALLBACK MainWindowProcedure(
			const HWND i_window, const UINT i_message, const WPARAM i_wParam, const LPARAM i_lParam)
		{
			LRESULT result = 0;
			switch (i_message)
			{
			case WM_NCCREATE: return HandleCreation(i_window, i_wParam, i_lParam);
			// The last message a window receives.
			case WM_NCDESTROY: return HandleLastMessage(i_window);
			// No key-up comes for a key held while the keyboard goes elsewhere.
			case WM_KILLFOCUS:
				if (!DeterministicRun::IsReplaying())
				{
					Keyboard::LoseFocus();
					Mouse::SetLeftButtonDown(false);
				}
				return DefWindowProcW(i_window, i_message, i_wParam, i_lParam);
			case WM_MOUSEMOVE:
			case WM_LBUTTONDOWN:
			case WM_LBUTTONUP: HandleMouseMessage(i_window, i_message, i_lParam); return 0;
			case WM_KEYDOWN:
				if (ToggleDebugView(i_wParam, i_lParam))
				{
					return 0;
				}
				HandleKeyMessage(i_message, i_wParam, i_lParam);
				// F11 is a key of the game's table too, and also switches fullscreen.
				HandleDisplayMessage(i_window, i_message, i_wParam, i_lParam, result);
				return 0;
			case WM_KEYUP: HandleKeyMessage(i_message, i_wParam, i_lParam); return 0;
			// The system's own keys (Alt+F4) still need the default handling, unless one is
			// Alt+Enter's switch of fullscreen.
			case WM_SYSKEYDOWN:
			case WM_SYSKEYUP:
				HandleKeyMessage(i_message, i_wParam, i_lParam);
				if (HandleDisplayMessage(i_window, i_message, i_wParam, i_lParam, result))
				{
					return result;
				}
				return DefWindowProcW(i_window, i_message, i_wParam, i_lParam);
			// A close of any kind (WM_CLOSE included) gets the default handling, which destroys
			// the window.
			default:
				if (HandleDisplayMessage(i_window, i_message, i_wParam, i_lParam, result))
				{
					return result;
				}
				return DefWindowProcW(i_window, i_message, i_wParam, i_lParam);
			}
		}

		// The frame is measured once and assumed not to change with the size.
		cOutcome SizeClientArea(const HWND i_window, const uint16_t i_width, const uint16_t i_height)
		{
			RECT windowRectangle{};
			if (!GetWindowRect(i_window, &windowRectangle))
			{
				Log::WriteError(
					"Windows failed to get the coordinates of the main window: %s", DescribeLastError().c_str());
				return Outcomes::Failure;
			}
			RECT clientRectangle{};
			if (!GetClientRect(i_window, &clientRectangle))
			{
				Log::WriteError("Windows failed to get the dimensions of the main window's client area:: %s",
					DescribeLastError().c_str());
				return Outcomes::Failure;
			}
			const int outerWidth = (windowRectangle.right - windowRectangle.left) + (i_width - clientRectangle.right);
			const int outerHeight =
				(windowRectangle.bottom - windowRectangle.top) + (i_height - clientRectangle.bottom);
			if (!MoveWindow(i_window, windowRectangle.left, windowRectangle.top, outerWidth, outerHeight, TRUE))
			{
				Log::WriteError("Windows failed to resize the main window to %i x %i so that its client area would be "
								"%u x %u: %s",
					outerWidth, outerHeight, i_width, i_height, DescribeLastError().c_str());
				return Outcomes::Failure;
			}
			Log::Write("Set main window resolution to %u x %u", i_width, i_height);
			return Outcomes::Success;
		}
	}

	cOutcome RegisterMainWindowClass(const char* const i_classLabel, const uint16_t* const i_largeIcon,
		const uint16_t* const i_smallIcon, void* const i_instance, uint16_t& o_atom)
	{
		const HINSTANCE instance = ChooseInstance(i_instance);
		const std::u16string className = Os::Utf8ToUtf16(i_classLabel);
		WNDCLASSEXW windowClass{};
		windowClass.cbSize = sizeof(windowClass);
		windowClass.style = 0;
		windowClass.lpfnWndProc = &MainWindowProcedure;
		windowClass.cbClsExtra = 0;
		windowClass.cbWndExtra = 0;
		windowClass.hInstance = instance;
		windowClass.hIcon = LoadApplicationIcon(instance, i_largeIcon);
		windowClass.hIconSm = LoadApplicationIcon(instance, i_smallIcon);
		windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
		windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
		windowClass.lpszMenuName = nullptr;
		windowClass.lpszClassName = Windows::AsWide(className);
		o_atom = RegisterClassExW(&windowClass);
		if (o_atom == 0)
		{
			Log::WriteError("Windows failed to register the main window class: %s", DescribeLastError().c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome UnregisterMainWindowClass(const uint16_t i_atom, void* const i_instance)
	{
		GamepadReader::Stop();
		if (!UnregisterClassW(MAKEINTATOM(i_atom), ChooseInstance(i_instance)))
		{
			Log::WriteError("Windows failed to unregister the main window class: %s", DescribeLastError().c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome BuildMainWindow(void* const i_instance, const char* const i_title, const uint16_t i_atom,
		const uint16_t i_width, const uint16_t i_height, iApplication& io_application, tWindowHandle& o_window)
	{
		const std::u16string title = Os::Utf8ToUtf16(i_title);
		const HWND window = CreateWindowExW(WindowExtendedStyle, MAKEINTATOM(i_atom), Windows::AsWide(title),
			WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
			ChooseInstance(i_instance), &io_application);
		o_window = FromWindow(window);
		if (!window)
		{
			Log::WriteError("Windows failed to create the main window: %s", DescribeLastError().c_str());
			return Outcomes::Failure;
		}
		Log::Write("Created main window \"%s\"", i_title);
		const cOutcome sized = SizeClientArea(window, i_width, i_height);
		if (!sized)
		{
			// The outcome stays the first failure.
			DestroyMainWindowAndLog(o_window);
			return sized;
		}
		s_closeTarget = window;
		return Outcomes::Success;
	}

	void ShowMainWindow(const tWindowHandle i_window, const int32_t i_showCommand)
	{
		if (s_isHeadless)
		{
			return;
		}
		// Arguments built without WinMain's knowledge carry no show command of their own.
		const int showCommand = EntryArguments::s_instance ? EntryArguments::s_showCommand : i_showCommand;
		ShowWindow(ToWindow(i_window), showCommand);
	}

	cOutcome DestroyMainWindow(const tWindowHandle i_window)
	{
		if (!DestroyWindow(ToWindow(i_window)))
		{
			Log::WriteError("Windows failed to destroy the main window: %s", DescribeLastError().c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void PostCloseRequest()
	{
		// Posted, not sent: the main thread may be waiting for this thread's next frame, and a
		// sent message would wait for it in turn.
		const HWND window = s_closeTarget.load();
		if (window == nullptr)
		{
			return;
		}
		if (!PostMessageW(window, WM_CLOSE, 0, 0))
		{
			Log::WriteError(
				"Windows failed to post the close message to the main window: %s", DescribeLastError().c_str());
		}
	}

	bool PumpOneMessage(bool& o_hasQuit, int32_t& o_exitCode)
	{
		MSG message{};
		if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
		{
			GamepadReader::Poll();
			return false;
		}
		if (message.message == WM_QUIT)
		{
			o_hasQuit = true;
			o_exitCode = static_cast<int32_t>(message.wParam);
			return true;
		}
		TranslateMessage(&message);
		DispatchMessageW(&message);
		return true;
	}

	// Windows draws into a hidden window as well as into a shown one.
	void UseHeadlessDisplay()
	{
		s_isHeadless = true;
	}
}
