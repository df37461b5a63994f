// Key-to-picture latency of a program's window, measured from outside as a player meets it.
// For each press it fakes a real key press with XTest, takes the moment the X server's raw key
// event (XInput2) reaches it, then reads the window's pixels in a region with XGetImage back to
// back (several thousand times a second) until they differ from the picture before the press; the time between is the
// latency. The key is then let go, the program is reset with R and left to come to rest before the next press. At the
// end it presses Escape, which ends the programs it measures.
//   key-latency --window NAME --region X Y W H [--presses N]
// Prints one line per press, "<latency ms> <pixel reads per second>", on standard output; a press
// whose picture does not change within a second prints "timeout". Exit code 1 when the window,
// XTest or XInput2 cannot be had.
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <poll.h>

namespace
{
	constexpr double PressTimeoutSeconds = 1.0;
	constexpr double WindowTimeoutSeconds = 30.0;
	constexpr double RestTimeoutSeconds = 10.0;
	// A picture is at rest when this many reads this far apart all agree.
	constexpr int RestReads = 6;
	constexpr long RestReadPeriodNanoseconds = 50000000;

	struct sOptions
	{
		std::string window;
		int x = 0, y = 0, width = 0, height = 0;
		int presses = 20;
	};

	struct sRegion
	{
		Display* display;
		Window window;
		int x, y, width, height;
	};

	double Now()
	{
		timespec now{};
		clock_gettime(CLOCK_MONOTONIC, &now);
		return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
	}

	void SleepUntil(timespec& io_deadline, const long i_periodNanoseconds)
	{
		io_deadline.tv_nsec += i_periodNanoseconds;
		while (io_deadline.tv_nsec >= 1000000000)
		{
			io_deadline.tv_nsec -= 1000000000;
			++io_deadline.tv_sec;
		}
		clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &io_deadline, nullptr);
	}

	void SleepSeconds(const double i_seconds)
	{
		timespec deadline{};
		clock_gettime(CLOCK_MONOTONIC, &deadline);
		SleepUntil(deadline, static_cast<long>(i_seconds * 1e9));
	}

	bool ParseOptions(const int i_count, char** const i_arguments, sOptions& o_options)
	{
		for (int i = 1; i < i_count; ++i)
		{
			const std::string name = i_arguments[i];
			if (name == "--window" && i + 1 < i_count)
			{
				o_options.window = i_arguments[++i];
			}
			else if (name == "--region" && i + 4 < i_count)
			{
				o_options.x = std::atoi(i_arguments[++i]);
				o_options.y = std::atoi(i_arguments[++i]);
				o_options.width = std::atoi(i_arguments[++i]);
				o_options.height = std::atoi(i_arguments[++i]);
			}
			else if (name == "--presses" && i + 1 < i_count)
			{
				o_options.presses = std::atoi(i_arguments[++i]);
			}
			else
			{
				return false;
			}
		}
		return !o_options.window.empty() && o_options.width > 0 && o_options.height > 0 && o_options.presses > 0;
	}

	// A viewable window under i_parent (at any depth) named i_name, or 0.
	Window FindWindow(Display* const i_display, const Window i_parent, const std::string& i_name)
	{
		Window root = 0;
		Window parent = 0;
		Window* children = nullptr;
		unsigned int childCount = 0;
		if (!XQueryTree(i_display, i_parent, &root, &parent, &children, &childCount))
		{
			return 0;
		}
		Window found = 0;
		for (unsigned int i = 0; i < childCount && found == 0; ++i)
		{
			char* name = nullptr;
			XWindowAttributes attributes{};
			if (XFetchName(i_display, children[i], &name) && name != nullptr && i_name == name &&
				XGetWindowAttributes(i_display, children[i], &attributes) && attributes.map_state == IsViewable)
			{
				found = children[i];
			}
			XFree(name);
			if (found == 0)
			{
				found = FindWindow(i_display, children[i], i_name);
			}
		}
		XFree(children);
		return found;
	}

	Window WaitForWindow(Display* const i_display, const std::string& i_name)
	{
		const double deadline = Now() + WindowTimeoutSeconds;
		for (Window window = 0; Now() < deadline; SleepSeconds(0.05))
		{
			window = FindWindow(i_display, DefaultRootWindow(i_display), i_name);
			if (window != 0)
			{
				return window;
			}
		}
		return 0;
	}

	// The region's pixels, or an empty picture when the window is gone.
	std::vector<char> ReadRegion(const sRegion& i_region)
	{
		XImage* const image = XGetImage(i_region.display, i_region.window, i_region.x, i_region.y,
			static_cast<unsigned>(i_region.width), static_cast<unsigned>(i_region.height), AllPlanes, ZPixmap);
		if (image == nullptr)
		{
			return {};
		}
		std::vector<char> pixels(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
		XDestroyImage(image);
		return pixels;
	}

	// Waits until the picture stops changing; false when it never does.
	bool WaitForRest(const sRegion& i_region)
	{
		const double deadline = Now() + RestTimeoutSeconds;
		std::vector<char> first = ReadRegion(i_region);
		int agreeing = 0;
		timespec next{};
		clock_gettime(CLOCK_MONOTONIC, &next);
		while (agreeing < RestReads && Now() < deadline)
		{
			SleepUntil(next, RestReadPeriodNanoseconds);
			std::vector<char> pixels = ReadRegion(i_region);
			agreeing = pixels == first ? agreeing + 1 : 0;
			if (agreeing == 0)
			{
				first = std::move(pixels);
			}
		}
		return agreeing >= RestReads && !first.empty();
	}

	// Held for a tenth of a second: a program that reads its keys once a step must see it down.
	void PressAndRelease(Display* const i_display, const KeyCode i_key)
	{
		XTestFakeKeyEvent(i_display, i_key, True, CurrentTime);
		XFlush(i_display);
		SleepSeconds(0.1);
		XTestFakeKeyEvent(i_display, i_key, False, CurrentTime);
		XFlush(i_display);
	}

	// Blocks until the server reports the raw press of i_key; false after a second without it.
	bool WaitForRawPress(Display* const i_display, const int i_opcode, const KeyCode i_key)
	{
		const double deadline = Now() + PressTimeoutSeconds;
		while (Now() < deadline)
		{
			if (XPending(i_display) == 0)
			{
				pollfd connection{ConnectionNumber(i_display), POLLIN, 0};
				poll(&connection, 1, 1);
				continue;
			}
			XEvent event{};
			XNextEvent(i_display, &event);
			XGenericEventCookie& cookie = event.xcookie;
			if (cookie.type != GenericEvent || cookie.extension != i_opcode || !XGetEventData(i_display, &cookie))
			{
				continue;
			}
			const bool isOurs = cookie.evtype == XI_RawKeyPress &&
				static_cast<const XIRawEvent*>(cookie.data)->detail == static_cast<int>(i_key);
			XFreeEventData(i_display, &cookie);
			if (isOurs)
			{
				return true;
			}
		}
		return false;
	}

	// One press: the latency in seconds and the reads per second, or a negative latency on a time-out.
	void MeasurePress(const sRegion& i_region, Display* const i_keys, const int i_opcode, const KeyCode i_right,
		double& o_latency, double& o_readRate)
	{
		const std::vector<char> before = ReadRegion(i_region);
		XTestFakeKeyEvent(i_keys, i_right, True, CurrentTime);
		XFlush(i_keys);
		o_latency = -1.0;
		o_readRate = 0.0;
		if (!WaitForRawPress(i_keys, i_opcode, i_right))
		{
			return;
		}
		const double pressed = Now();
		// Back to back, without sleeping: a read takes a fraction of a millisecond, and a sleep
		// on a loaded machine may last several.
		for (long reads = 1; Now() - pressed < PressTimeoutSeconds; ++reads)
		{
			const std::vector<char> pixels = ReadRegion(i_region);
			const double seen = Now();
			if (pixels != before)
			{
				o_latency = seen - pressed;
				o_readRate = static_cast<double>(reads) / (seen - pressed);
				return;
			}
		}
	}

	// A window may go while it is looked at (the program before this one closing): such errors
	// only mean "not this window", so none may end the program.
	int IgnoreError(Display* const i_display, XErrorEvent* const i_error)
	{
		(void)i_display;
		(void)i_error;
		return 0;
	}

	bool SelectRawKeyPresses(Display* const i_display, int& o_opcode)
	{
		int event = 0;
		int error = 0;
		if (!XQueryExtension(i_display, "XInputExtension", &o_opcode, &event, &error))
		{
			return false;
		}
		int major = 2;
		int minor = 0;
		if (XIQueryVersion(i_display, &major, &minor) != Success)
		{
			return false;
		}
		unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
		XISetMask(bits, XI_RawKeyPress);
		XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
		XISelectEvents(i_display, DefaultRootWindow(i_display), &mask, 1);
		XFlush(i_display);
		return true;
	}
}

int main(int argc, char** argv)
{
	sOptions options;
	if (!ParseOptions(argc, argv, options))
	{
		std::fprintf(stderr, "usage: key-latency --window NAME --region X Y W H [--presses N]\n");
		return 1;
	}
	// Keys and their raw events on one connection, pixels on another, so a read never waits
	// behind an event.
	XSetErrorHandler(&IgnoreError);
	Display* const keys = XOpenDisplay(nullptr);
	Display* const pixels = XOpenDisplay(nullptr);
	int xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
	int opcode = 0;
	if (keys == nullptr || pixels == nullptr ||
		!XTestQueryExtension(keys, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor) ||
		!SelectRawKeyPresses(keys, opcode))
	{
		std::fprintf(stderr, "key-latency: no X display with XTest and XInput 2\n");
		return 1;
	}
	const Window window = WaitForWindow(pixels, options.window);
	if (window == 0)
	{
		std::fprintf(stderr, "key-latency: no window \"%s\" appeared\n", options.window.c_str());
		return 1;
	}
	// Without a window manager, keys go where the focus is put.
	XSetInputFocus(keys, window, RevertToPointerRoot, CurrentTime);
	XWarpPointer(keys, None, window, 0, 0, 0, 0, 1, 1);
	XSync(keys, False);
	const sRegion region{pixels, window, options.x, options.y, options.width, options.height};
	const KeyCode right = XKeysymToKeycode(keys, XK_Right);
	const KeyCode reset = XKeysymToKeycode(keys, XK_r);
	for (int press = 0; press < options.presses; ++press)
	{
		if (!WaitForRest(region))
		{
			std::fprintf(stderr, "key-latency: the picture of \"%s\" never comes to rest\n", options.window.c_str());
			break;
		}
		double latency = 0.0;
		double readRate = 0.0;
		MeasurePress(region, keys, opcode, right, latency, readRate);
		XTestFakeKeyEvent(keys, right, False, CurrentTime);
		XFlush(keys);
		if (latency < 0.0)
		{
			std::printf("timeout\n");
		}
		else
		{
			std::printf("%.2f %.0f\n", latency * 1e3, readRate);
		}
		std::fflush(stdout);
		SleepSeconds(0.1);
		PressAndRelease(keys, reset);
	}
	PressAndRelease(keys, XKeysymToKeycode(keys, XK_Escape));
	XCloseDisplay(pixels);
	XCloseDisplay(keys);
	return 0;
}
