// cVirtualDisplay: an Xvfb server of its own for the tests of the real program in a real
// window, and the few X requests those tests make: find the program's window, read its client
// size, send it keys, the window manager's close request and a user's resize and maximise.
#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

typedef struct _XDisplay Display;

namespace brenvik::Testing
{
	class cVirtualDisplay
	{
	public:
		// Starts Xvfb on a free display number, and with i_hasWindowManager a window manager on it
		// (openbox, which keeps the desktop standard's fullscreen); IsRunning tells whether that worked.
		explicit cVirtualDisplay(bool i_hasWindowManager = false);
		~cVirtualDisplay();
		cVirtualDisplay(const cVirtualDisplay&) = delete;
		cVirtualDisplay& operator=(const cVirtualDisplay&) = delete;

		bool IsRunning() const { return m_display != nullptr; }
		// ":N", for the DISPLAY of the programs started on it.
		const std::string& GetName() const { return m_name; }

		// The top-level window with this title, waiting up to i_seconds for it to be mapped; 0 if none.
		unsigned long WaitForWindow(const char* i_title, double i_seconds) const;
		bool GetClientSize(unsigned long i_window, int& o_width, int& o_height) const;
		// The size of the whole screen (the root window's).
		bool GetScreenSize(int& o_width, int& o_height) const;
		// Waits up to i_seconds until the pixel at (i_x, i_y) of the window has the colour
		// 0xRRGGBB (each channel within 2): how a test knows the program has begun to draw, and
		// so reads its keys.
		bool WaitForPixel(unsigned long i_window, int i_x, int i_y, uint32_t i_rgb, double i_seconds) const;
		// The pixel at (i_x, i_y) of the window as 0xRRGGBB.
		bool ReadPixel(unsigned long i_window, int i_x, int i_y, uint32_t& o_rgb) const;
		// What a window manager sends when the user presses the close button.
		bool SendDeleteWindow(unsigned long i_window) const;
		// What a user asks of the window manager by dragging the window's border, and by its
		// maximise button: the manager grants either only within the window's size hints.
		bool AskForClientSize(unsigned long i_window, int i_width, int i_height) const;
		bool AskToMaximize(unsigned long i_window) const;
		// What another client can do to the program: destroy its window (xdotool windowclose),
		// or end its connection to the server (xkill).
		bool DestroyWindow(unsigned long i_window) const;
		bool KillClientOf(unsigned long i_window) const;
		// A real key held for i_holdSeconds (a fifth of a second, as a person taps it: the game
		// reads keys that are down, not presses), through xdotool with the pointer over the window.
		bool PressKey(unsigned long i_window, const char* i_keyName, double i_holdSeconds = 0.2) const;

	private:
		bool StartWindowManager();

		pid_t m_serverProcess = -1;
		pid_t m_managerProcess = -1;
		std::string m_name;
		Display* m_display = nullptr;
	};
}
