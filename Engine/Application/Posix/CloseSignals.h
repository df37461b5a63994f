// CloseSignals: the signals by which a terminal or a user asks the program to end, SIGINT,
// SIGTERM, SIGHUP (the terminal closed) and SIGQUIT, taken as a close request of the main window
// (in SDL's place for the first two, so that EndingSignal knows of every one); and SIGPIPE
// ignored, so that writing to a closed pipe fails the write instead of killing the process with
// its log and recording unwritten.
//
// It does not end anything itself: the pump asks for a request and closes the window.
// Install and TakeRequest on the main thread; the handler runs on whichever thread the signal
// reaches.
#pragma once

namespace brenvik::Application::CloseSignals
{
	// Installs the handler for the four signals and ignores SIGPIPE, for the rest of the process.
	void Install();
	// True once for each time one of the four signals arrived since the last call.
	bool TakeRequest();
}
