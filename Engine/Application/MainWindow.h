// The platform half of the main window: the fixed list of calls the framework's common code
// makes to the windowing system. Sdl/MainWindow.sdl.cpp implements it with SDL.
//
// Main thread only, except PostCloseRequest, which any thread may call. Each function logs
// its own failure line with the windowing system's error text.
#pragma once

#include "iApplication.h"

namespace brenvik::Application
{
	// What the window half may touch of the application.
	struct sMainWindowAccess
	{
		static void SetWindow(iApplication& io_application, const tWindowHandle i_window)
		{
			io_application.m_window = i_window;
		}
		static int32_t GetExitCode(const iApplication& i_application) { return i_application.m_processExitCode; }
	};

	// Registers the class of the main window; o_atom is not 0 on success.
	cOutcome RegisterMainWindowClass(const char* i_classLabel, const uint16_t* i_largeIcon, const uint16_t* i_smallIcon,
		void* i_instance, uint16_t& o_atom);
	cOutcome UnregisterMainWindowClass(uint16_t i_atom, void* i_instance);

	// Creates the window hidden with a client area of exactly i_width x i_height; the window
	// knows io_application from then on. On failure no window is left and o_window is null.
	cOutcome BuildMainWindow(void* i_instance, const char* i_title, uint16_t i_atom, uint16_t i_width,
		uint16_t i_height, iApplication& io_application, tWindowHandle& o_window);
	void ShowMainWindow(tWindowHandle i_window, int32_t i_showCommand);
	// Destroys the window at once; its application learns of it as from any destruction.
	cOutcome DestroyMainWindow(tWindowHandle i_window);
	// DestroyMainWindow, then "Destroyed main window" and a null handle on success.
	cOutcome DestroyMainWindowAndLog(tWindowHandle& io_window);

	// Asks the main thread to close the main window, as the close button does. Never waits,
	// and reads nothing the main thread writes, so the loop thread may call it at any time.
	void PostCloseRequest();

	// Handles one waiting event, if there is one, and says whether there was. Once the quit
	// that a destroyed main window posts has been handled, o_hasQuit is true and o_exitCode
	// holds the code it carried.
	bool PumpOneMessage(bool& o_hasQuit, int32_t& o_exitCode);
}
