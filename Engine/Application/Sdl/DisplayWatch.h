// DisplayWatch: what the X server does to the main window from outside, turned into events the
// SDL half's pump handles, instead of Xlib's defaults, which end the process with exit() from
// whichever call met the problem while the loop thread still runs.
//
// It sees two things: the main window destroyed by another client (its requests then fail
// with errors naming the window), and the connection to the server broken (the server ended,
// the client killed). Other X errors are logged and otherwise ignored. It does nothing where
// SDL's video driver is not X11. Main thread only: the one that makes SDL's X calls.
#pragma once

#include <SDL.h>

namespace brenvik::Application::DisplayWatch
{
	// Not "None": Xlib defines that as a macro.
	enum class eLoss
	{
		Nothing,
		// The main window no longer exists on the server.
		Window,
		// The connection to the server is gone: nothing drawn reaches a screen any more.
		Display,
	};

	// Takes over Xlib's error handlers for SDL's connection once SDL's video subsystem runs.
	void Begin();
	// From now on errors about i_window's X window mean that the window is gone; the window
	// stays watched until End, also after its SDL object was destroyed.
	void WatchWindow(SDL_Window* i_window);
	// What was lost since the last call; Display wins over Window.
	eLoss TakeLoss();
	// Whether the window or its connection was lost. SDL must then make no more calls on the
	// window nor close its video subsystem: hiding the window (which destroying it and closing
	// the subsystem do first) can wait for ever for the server's answer, and closing the second
	// connection SDL keeps to a server that is gone would meet the break again, which Xlib's
	// default handling ends with exit().
	bool IsWindowGone();
	// Gives the handlers back before SDL closes its connection.
	void End();
}
