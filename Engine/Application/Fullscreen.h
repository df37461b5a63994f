// Fullscreen: the main window as a borderless window over the whole of its display, and back
// to its own size and place. No display mode changes: the picture is drawn at the window's new
// drawable size, which the renderer learns of from the window's resize.
//
// Main thread only, while the main window exists.
#pragma once

#include <Platform/cOutcome.h>
#include <Platform/tWindowHandle.h>

namespace brenvik::Application::Fullscreen
{
	// Makes i_window cover its display (true) or gives it back its windowed size and place (false);
	// asking for what it already is does nothing. Logs the change, or its failure in one line.
	cOutcome Set(tWindowHandle i_window, bool i_isFullscreen);
	// Set to the other of the two.
	cOutcome Toggle(tWindowHandle i_window);
	bool IsOn(tWindowHandle i_window);
}
