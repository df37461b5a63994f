// The main window's client size and its monitor's on Windows. The swap chain follows a new size
// through the WM_SIZE that moving the window sends.
#include "../DisplayPlatform.h"

#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Application::DisplayPlatform
{
	namespace
	{
		HWND ToWindow(const tWindowHandle i_window)
		{
			return reinterpret_cast<HWND>(i_window);
		}
	}

	cOutcome SetClientSize(const tWindowHandle i_window, const uint16_t i_width, const uint16_t i_height)
	{
		const HWND window = ToWindow(i_window);
		RECT windowRectangle{};
		RECT clientRectangle{};
		// The frame is what the window has beyond its client area; its place stays.
		const bool isMeasured = GetWindowRect(window, &windowRectangle) && GetClientRect(window, &clientRectangle);
		// A client rectangle starts at 0, 0, so its right and bottom are its width and height. A
		// window 816 wide around a client area of 800 has 16 of frame; for a client width of 1280
		// it becomes 816 + (1280 - 800) = 1296.
		const int outerWidth = (windowRectangle.right - windowRectangle.left) + (i_width - clientRectangle.right);
		const int outerHeight = (windowRectangle.bottom - windowRectangle.top) + (i_height - clientRectangle.bottom);
		// A failed measurement ends the condition here, so sizes computed from unfilled rectangles
		// never reach the window. SWP_NOMOVE makes the two zeros for the position ignored.
		if (!isMeasured ||
			!SetWindowPos(window, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
		{
			Log::WriteError("Windows failed to give the main window a client area of %u x %u: %s", i_width, i_height,
				Os::DescribeSystemError(GetLastError()).c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	bool GetClientSize(const tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height)
	{
		RECT client{};
		if (!GetClientRect(ToWindow(i_window), &client))
		{
			return false;
		}
		o_width = static_cast<uint32_t>(client.right - client.left);
		o_height = static_cast<uint32_t>(client.bottom - client.top);
		// An empty client area, as a minimised window has, gives false too, with the zeros already
		// written; a failed query leaves both outputs untouched.
		return o_width > 0 && o_height > 0;
	}

	bool GetDisplaySize(const tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height)
	{
		MONITORINFO monitor{};
		monitor.cbSize = sizeof(monitor);
		if (!GetMonitorInfoW(MonitorFromWindow(ToWindow(i_window), MONITOR_DEFAULTTONEAREST), &monitor))
		{
			return false;
		}
		// The monitor's whole area, taskbar included. Its left edge need not be 0: a second
		// monitor from 1920 to 4480 is 2560 wide.
		o_width = static_cast<uint32_t>(monitor.rcMonitor.right - monitor.rcMonitor.left);
		o_height = static_cast<uint32_t>(monitor.rcMonitor.bottom - monitor.rcMonitor.top);
		return true;
	}
}
