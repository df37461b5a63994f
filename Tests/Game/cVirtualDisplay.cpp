/*
 * Runs a private X server as a child process and acts on its windows through one Xlib connection.
 * The constructor forks the server, learns its display number through a pipe, connects, and may
 * then start a window manager; a failure on the way leaves the connection null. The request
 * methods use that connection unchecked, so IsRunning must be true before they are called. Waiting
 * is done by polling against a steady clock, and the destructor takes everything down in reverse
 * order.
 */
#include "cVirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvik::Testing
{
	namespace
	{
		// A server that has not started by then is not going to.
		constexpr int ServerStartMilliseconds = 30000;

		// The display number Xvfb writes to the descriptor it was given, once it accepts clients;
		// empty when it does not within the time.
		std::string ReadDisplayNumber(const int i_descriptor)
		{
			std::string number;
			pollfd waiting{i_descriptor, POLLIN, 0};
			char character = 0;
			// The time limit starts again for each byte. A timeout, a closed pipe or an error ends
			// the loop just as the newline does.
			while (poll(&waiting, 1, ServerStartMilliseconds) == 1 && read(i_descriptor, &character, 1) == 1 &&
				character != '\n')
			{
				number += character;
			}
			// Only the newline proves the number complete: "12" followed by a closed pipe gives an
			// empty string, not display 12.
			return character == '\n' ? number : std::string();
		}

		// A window of the program may go between listing it and asking for its name or size; Xlib's
		// own handler would end the test process for that.
		int IgnoreError(Display*, XErrorEvent*)
		{
			// Xlib ignores this value. The call that failed still reports it through its own
			// result, which is what the callers test.
			return 0;
		}

		// A message of 32-bit data about i_window; its data is the caller's.
		XEvent MakeClientMessage(Display* const i_display, const Window i_window, const char* const i_type)
		{
			XEvent event{};
			event.xclient.type = ClientMessage;
			event.xclient.window = i_window;
			event.xclient.message_type = XInternAtom(i_display, i_type, False);
			// Format 32 makes Xlib read the data as longs, so callers fill data.l, even where a
			// long has 64 bits.
			event.xclient.format = 32;
			return event;
		}

		bool HasTitle(Display* const i_display, const Window i_window, const char* const i_title)
		{
			char* name = nullptr;
			if (XFetchName(i_display, i_window, &name) == 0 || name == nullptr)
			{
				return false;
			}
			// The whole title must match, case included. The name is Xlib's allocation and is
			// freed only after the comparison.
			const bool matches = std::strcmp(name, i_title) == 0;
			XFree(name);
			return matches;
		}

		bool IsMapped(Display* const i_display, const Window i_window)
		{
			XWindowAttributes attributes{};
			// IsViewable also requires every ancestor to be mapped, so a window inside a hidden
			// frame does not count.
			return XGetWindowAttributes(i_display, i_window, &attributes) != 0 && attributes.map_state == IsViewable;
		}

		// Under a window manager the program's window is inside the manager's frame, not the root's child.
		Window FindMappedWindow(Display* const i_display, const Window i_parent, const char* const i_title)
		{
			Window root = 0;
			Window parent = 0;
			Window* children = nullptr;
			unsigned int childCount = 0;
			if (XQueryTree(i_display, i_parent, &root, &parent, &children, &childCount) == 0)
			{
				return 0;
			}
			Window found = 0;
			for (unsigned int i = 0; i < childCount && found == 0; ++i)
			{
				// A child that fails either test is still searched, depth first, so a frame
				// bearing the same title does not hide the window inside it. The first match ends
				// the search at every level.
				if (HasTitle(i_display, children[i], i_title) && IsMapped(i_display, children[i]))
				{
					found = children[i];
				}
				else
				{
					found = FindMappedWindow(i_display, children[i], i_title);
				}
			}
			if (children)
			{
				XFree(children);
			}
			return found;
		}
	}

	cVirtualDisplay::cVirtualDisplay(const bool i_hasWindowManager)
	{
		int pipeDescriptors[2];
		if (pipe(pipeDescriptors) != 0)
		{
			return;
		}
		m_serverProcess = fork();
		if (m_serverProcess == 0)
		{
			// The child keeps only the write end, which stays open across exec so that Xvfb can
			// write to the number passed as -displayfd.
			close(pipeDescriptors[0]);
			const std::string descriptor = std::to_string(pipeDescriptors[1]);
			execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
				static_cast<char*>(nullptr));
			// Reached only when exec fails. _exit skips the exit handlers and stream buffers
			// copied from the test process.
			_exit(127);
		}
		// With the parent's write end closed, a server that dies early ends the read at once;
		// otherwise the wait would last the full 30 seconds.
		close(pipeDescriptors[1]);
		const std::string number = m_serverProcess > 0 ? ReadDisplayNumber(pipeDescriptors[0]) : "";
		close(pipeDescriptors[0]);
		if (number.empty())
		{
			// The display stays null, and the destructor still ends a server that was forked.
			return;
		}
		m_name = ":" + number;
		// The handler applies to the whole process, and is set before the first request that could
		// raise an error.
		XSetErrorHandler(&IgnoreError);
		m_display = XOpenDisplay(m_name.c_str());
		if (m_display && i_hasWindowManager && !StartWindowManager())
		{
			// A missing manager counts as a failed start, so IsRunning becomes false. Both process
			// ids are kept for the destructor.
			XCloseDisplay(m_display);
			m_display = nullptr;
		}
	}

	bool cVirtualDisplay::StartWindowManager()
	{
		m_managerProcess = fork();
		if (m_managerProcess == 0)
		{
			// Set after the fork, so the test process keeps its own DISPLAY.
			setenv("DISPLAY", m_name.c_str(), 1);
			execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
			_exit(127);
		}
		// A manager that follows the standard says so on the root window once it runs.
		const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerStartMilliseconds);
		while (m_managerProcess > 0 && std::chrono::steady_clock::now() < deadline)
		{
			Atom type = 0;
			int format = 0;
			unsigned long count = 0;
			unsigned long after = 0;
			unsigned char* data = nullptr;
			// Reading an absent property also returns Success, with a count of 0, so the count
			// decides whether the manager has announced itself.
			const bool isSet = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False,
								   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
				count == 1;
			if (data)
			{
				XFree(data);
			}
			if (isSet)
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	cVirtualDisplay::~cVirtualDisplay()
	{
		// The connection goes first, while its server still runs; Xlib treats a lost server as
		// fatal to the process.
		if (m_display)
		{
			XCloseDisplay(m_display);
		}
		// The test matters: kill with -1, the value of a process never started, would signal every
		// process the user may signal. Waiting afterwards reaps the child.
		if (m_managerProcess > 0)
		{
			kill(m_managerProcess, SIGTERM);
			waitpid(m_managerProcess, nullptr, 0);
		}
		if (m_serverProcess > 0)
		{
			kill(m_serverProcess, SIGTERM);
			waitpid(m_serverProcess, nullptr, 0);
		}
	}

	unsigned long cVirtualDisplay::WaitForWindow(const char* const i_title, const double i_seconds) const
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(i_seconds);
		// The deadline is tested before the search, so a wait of 0 seconds returns 0 without
		// looking.
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (const Window window = FindMappedWindow(m_display, DefaultRootWindow(m_display), i_title))
			{
				return window;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return 0;
	}

	bool cVirtualDisplay::GetClientSize(const unsigned long i_window, int& o_width, int& o_height) const
	{
		XWindowAttributes attributes{};
		// On failure the outputs keep their old values. The size excludes the window's border.
		if (XGetWindowAttributes(m_display, i_window, &attributes) == 0)
		{
			return false;
		}
		o_width = attributes.width;
		o_height = attributes.height;
		return true;
	}

	bool cVirtualDisplay::GetScreenSize(int& o_width, int& o_height) const
	{
		return GetClientSize(DefaultRootWindow(m_display), o_width, o_height);
	}

	bool cVirtualDisplay::WaitForPixel(
		const unsigned long i_window, const int i_x, const int i_y, const uint32_t i_rgb, const double i_seconds) const
	{
		const auto isNear = [](const unsigned long i_pixel, const uint32_t i_expected, const int i_shift)
		{
			// The shift picks one channel, and signed values allow a negative difference. An
			// expected 0x80 (128) accepts 126 to 130.
			const int actual = static_cast<int>((i_pixel >> i_shift) & 0xFF);
			const int expected = static_cast<int>((i_expected >> i_shift) & 0xFF);
			return actual - expected <= 2 && expected - actual <= 2;
		};
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(i_seconds);
		while (std::chrono::steady_clock::now() < deadline)
		{
			// No image comes back while the window is not viewable or the point lies outside it;
			// that counts as not yet and is tried again.
			if (XImage* const image = XGetImage(m_display, i_window, i_x, i_y, 1, 1, AllPlanes, ZPixmap))
			{
				const unsigned long pixel = XGetPixel(image, 0, 0);
				XDestroyImage(image);
				// A 24-bit TrueColor visual: 0xRRGGBB.
				if (isNear(pixel, i_rgb, 16) && isNear(pixel, i_rgb, 8) && isNear(pixel, i_rgb, 0))
				{
					return true;
				}
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	bool cVirtualDisplay::ReadPixel(const unsigned long i_window, const int i_x, const int i_y, uint32_t& o_rgb) const
	{
		XImage* const image = XGetImage(m_display, i_window, i_x, i_y, 1, 1, AllPlanes, ZPixmap);
		if (image == nullptr)
		{
			return false;
		}
		// The mask drops what lies above the three colour channels: 0xFF283C50 becomes 0x283C50.
		o_rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
		XDestroyImage(image);
		return true;
	}

	bool cVirtualDisplay::SendDeleteWindow(const unsigned long i_window) const
	{
		XEvent event = MakeClientMessage(m_display, i_window, "WM_PROTOCOLS");
		event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
		// With an empty event mask the server delivers the event to the client that created the
		// window. The result says that it was sent, not that the program closed.
		const bool sent = XSendEvent(m_display, i_window, False, NoEventMask, &event) != 0;
		XFlush(m_display);
		return sent;
	}

	bool cVirtualDisplay::AskForClientSize(const unsigned long i_window, const int i_width, const int i_height) const
	{
		XResizeWindow(m_display, i_window, static_cast<unsigned int>(i_width), static_cast<unsigned int>(i_height));
		// The sync waits for the server to handle the request, but a window manager may intercept
		// it and resize later or not at all. Callers must read the size to know.
		return XSync(m_display, False) != 0;
	}

	bool cVirtualDisplay::AskToMaximize(const unsigned long i_window) const
	{
		XEvent event = MakeClientMessage(m_display, i_window, "_NET_WM_STATE");
		// Add both states, as asked by a user's action (source 2 in the desktop standard).
		event.xclient.data.l[0] = 1;
		event.xclient.data.l[1] = static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
		event.xclient.data.l[2] = static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
		event.xclient.data.l[3] = 2;
		// The message goes to the root window with the masks a window manager listens for there;
		// the event's window field names the one to maximise.
		const bool sent = XSendEvent(m_display, DefaultRootWindow(m_display), False,
							  SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
		return XSync(m_display, False) != 0 && sent;
	}

	bool cVirtualDisplay::DestroyWindow(const unsigned long i_window) const
	{
		XDestroyWindow(m_display, i_window);
		// An error for a window already gone is swallowed by IgnoreError, so true does not prove
		// that it existed.
		return XSync(m_display, False) != 0;
	}

	bool cVirtualDisplay::KillClientOf(const unsigned long i_window) const
	{
		// Any window of the program will do: the server closes the whole connection of the client
		// that created it.
		XKillClient(m_display, i_window);
		return XSync(m_display, False) != 0;
	}

	bool cVirtualDisplay::PressKey(
		const unsigned long i_window, const char* const i_keyName, const double i_holdSeconds) const
	{
		// xdotool runs these steps in order within one process. For window 42, key d and 0.2
		// seconds on :5 the command is "DISPLAY=:5 xdotool mousemove --window 42 10 10 keydown d
		// sleep 0.200000 keyup d".
		const std::string command = "DISPLAY=" + m_name + " xdotool mousemove --window " + std::to_string(i_window) +
			" 10 10 keydown " + i_keyName + " sleep " + std::to_string(i_holdSeconds) + " keyup " + i_keyName;
		// Blocks until the key is up again. A missing xdotool gives a nonzero status, and so
		// false.
		return std::system(command.c_str()) == 0;
	}
}
