// The platform half of Display: the fixed list of calls its common code makes on the main
// window. Sdl/DisplayPlatform.sdl.cpp and Windows/DisplayPlatform.windows.cpp implement it.
//
// Main thread only, while the main window exists. SetClientSize logs its own failure line with the
// windowing system's error text; the two readings, made every frame, log nothing.
#pragma once

#include <Platform/cOutcome.h>
#include <Platform/tWindowHandle.h>

#include <cstdint>

namespace brenvik::Application::DisplayPlatform
{
	// Gives the window a client area of i_width x i_height, its place kept; the renderer learns of the new drawable
	// from the window's resize.
	cOutcome SetClientSize(tWindowHandle i_window, uint16_t i_width, uint16_t i_height);
	// The client area's size as the window reports it; false when it cannot be read.
	bool GetClientSize(tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height);
	// The size of the display the window is on, in its desktop mode; false when it cannot be read.
	bool GetDisplaySize(tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height);
}
