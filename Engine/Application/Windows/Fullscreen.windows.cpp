// Borderless fullscreen on Windows: the window loses its frame and covers its monitor, and gets
// both back afterwards. The swap chain follows through the WM_SIZE this sends.
#include "../Fullscreen.h"

#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Application::Fullscreen
{
	namespace
	{
		// What the window was before it went fullscreen. Main thread only.
		HWND s_fullscreenWindow = nullptr;
		// These three are filled by Enter and hold good for Leave only while s_fullscreenWindow is
		// set. There is room for one window's state.
		LONG_PTR s_windowedStyle = 0;
		LONG_PTR s_windowedExtendedStyle = 0;
		RECT s_windowedRectangle{};

		// Windows keeps a window's frame cached after a style change; SWP_FRAMECHANGED makes it
		// work the frame out again.
		constexpr UINT PlacementFlags = SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOACTIVATE;

		void LogFailure(const char* const i_step)
		{
			Log::WriteError("Windows failed to %s: %s", i_step, Os::DescribeSystemError(GetLastError()).c_str());
		}

		// Saves the rectangle and styles before changing anything, and marks the window fullscreen
		// only after the last step, so that a failure leaves IsOn as it was.
		cOutcome Enter(const HWND i_window)
		{
			MONITORINFO monitor{};
			monitor.cbSize = sizeof(monitor);
			if (!GetWindowRect(i_window, &s_windowedRectangle) ||
				!GetMonitorInfoW(MonitorFromWindow(i_window, MONITOR_DEFAULTTONEAREST), &monitor))
			{
				LogFailure("find the main window's monitor to make it fullscreen");
				return Outcomes::Failure;
			}
			s_windowedStyle = GetWindowLongPtrW(i_window, GWL_STYLE);
			s_windowedExtendedStyle = GetWindowLongPtrW(i_window, GWL_EXSTYLE);
			// WS_POPUP brings no caption or border. WS_VISIBLE is carried over because this call
			// replaces the whole style, and a shown window must stay marked as shown.
			SetWindowLongPtrW(i_window, GWL_STYLE, WS_POPUP | (s_windowedStyle & WS_VISIBLE));
			SetWindowLongPtrW(i_window, GWL_EXSTYLE, 0);
			const RECT& area = monitor.rcMonitor;
			if (!SetWindowPos(i_window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
					PlacementFlags))
			{
				// Logged before the styles go back, since those calls may change what GetLastError
				// gives.
				LogFailure("make the main window fullscreen");
				SetWindowLongPtrW(i_window, GWL_STYLE, s_windowedStyle);
				SetWindowLongPtrW(i_window, GWL_EXSTYLE, s_windowedExtendedStyle);
				return Outcomes::Failure;
			}
			s_fullscreenWindow = i_window;
			return Outcomes::Success;
		}

		cOutcome Leave(const HWND i_window)
		{
			// From here on IsOn is false for the window, whether or not the placement below
			// succeeds.
			s_fullscreenWindow = nullptr;
			SetWindowLongPtrW(i_window, GWL_STYLE, s_windowedStyle);
			SetWindowLongPtrW(i_window, GWL_EXSTYLE, s_windowedExtendedStyle);
			const RECT& area = s_windowedRectangle;
			// SWP_NOZORDER makes the null ignored: the window keeps its place among the others,
			// whereas Enter puts it on top.
			if (!SetWindowPos(i_window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
					PlacementFlags | SWP_NOZORDER))
			{
				LogFailure("give the main window back its size after fullscreen");
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}
	}

	cOutcome Set(const tWindowHandle i_window, const bool i_isFullscreen)
	{
		const HWND window = reinterpret_cast<HWND>(i_window);
		// Entering twice would save the fullscreen rectangle and style as the windowed ones, and
		// Leave could no longer bring the old ones back.
		if (IsOn(i_window) == i_isFullscreen)
		{
			return Outcomes::Success;
		}
		const cOutcome outcome = i_isFullscreen ? Enter(window) : Leave(window);
		if (outcome)
		{
			Log::Write(
				i_isFullscreen ? "The main window is now fullscreen" : "The main window is no longer fullscreen");
		}
		return outcome;
	}

	cOutcome Toggle(const tWindowHandle i_window)
	{
		return Set(i_window, !IsOn(i_window));
	}

	bool IsOn(const tWindowHandle i_window)
	{
		// Without the null check a null handle would equal the empty s_fullscreenWindow and count
		// as fullscreen.
		return s_fullscreenWindow != nullptr && s_fullscreenWindow == reinterpret_cast<HWND>(i_window);
	}
}
