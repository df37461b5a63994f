// What WinMain received, for the Windows half of the main window: the portable entry builds
// its start-up arguments without an instance or a show command, and these stand in for them.
// Written by WinMain before anything else runs; main thread only.
#pragma once

#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Application::EntryArguments
{
	// Null, and SW_SHOWDEFAULT, until WinMain has run (a test program has no WinMain).
	extern HINSTANCE s_instance;
	extern int s_showCommand;
}
