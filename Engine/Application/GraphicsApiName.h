// The graphics API this build draws with, as the texts that name it spell it ("OpenGL" on
// Linux, "Direct3D" on Windows): the window title says which one the program runs on. Defined
// by the main window's platform half, which makes the window that API draws into. Any thread.
#pragma once

namespace brenvik::Application
{
	extern const char* const GraphicsApiName;
}
