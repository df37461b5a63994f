// Xlib's two error paths. An X error goes to the error handler, which by default prints it and
// calls exit(); a broken connection goes to the I/O error handler and then to the display's
// exit handler, which by default calls exit(). A returning exit handler (libX11 1.7 and later)
// leaves the connection marked dead, and every later call on it returns at once, so the program
// can end through its own clean-up.
//
// Xlib is taken from the process as SDL loaded it, not linked: runs without X (headless,
// Wayland) never load it, and the handlers set are those of the library SDL calls.
#include "DisplayWatch.h"

#include "DrawableGeometry.h"

#include <Platform/Log.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

#include <dlfcn.h>

namespace brenvik::Application::DisplayWatch
{
	namespace
	{
		// The calls made into Xlib.
		struct sXlib
		{
			XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
			XIOErrorHandler (*setIoErrorHandler)(XIOErrorHandler) = nullptr;
			// Missing before libX11 1.7: a broken connection then still ends in Xlib's exit().
			void (*setIoErrorExitHandler)(Display*, XIOErrorExitHandler, void*) = nullptr;
			int (*getErrorText)(Display*, int, char*, int) = nullptr;
			int (*sync)(Display*, Bool) = nullptr;
		};

		template <typename tFunction> bool Find(void* const i_library, const char* const i_name, tFunction& o_function)
		{
			o_function = reinterpret_cast<tFunction>(dlsym(i_library, i_name));
			return o_function != nullptr;
		}

		// False, with the line, when SDL's Xlib cannot be reached.
		bool LoadXlib(sXlib& o_xlib)
		{
			void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
			const bool isFound = library != nullptr && Find(library, "XSetErrorHandler", o_xlib.setErrorHandler) &&
				Find(library, "XSetIOErrorHandler", o_xlib.setIoErrorHandler) &&
				Find(library, "XGetErrorText", o_xlib.getErrorText) && Find(library, "XSync", o_xlib.sync);
			if (!isFound)
			{
				const char* const reason = dlerror();
				Log::WriteError(
					"SDL's X11 driver runs, but its Xlib could not be found, so X errors end the program: %s",
					reason ? reason : "no reason given");
				return false;
			}
			Find(library, "XSetIOErrorExitHandler", o_xlib.setIoErrorExitHandler);
			// SDL holds the library as long as its driver runs; this reference only keeps it longer.
			return true;
		}

		// Main thread only, apart from the handlers, which Xlib calls on the same thread.
		sXlib s_xlib;
		bool s_isWatching = false;
		Display* s_display = nullptr;
		XErrorHandler s_previousErrorHandler = nullptr;
		XIOErrorHandler s_previousIoErrorHandler = nullptr;
		Window s_watchedWindow = 0;
		bool s_isWindowLost = false;
		bool s_isDisplayLost = false;
		// Each loss is reported once: the requests that follow it fail again and again.
		bool s_wasWindowLossTaken = false;
		bool s_wasDisplayLossTaken = false;

		int OnError(Display* const i_display, XErrorEvent* const i_error)
		{
			const bool isGone = i_error->error_code == BadWindow || i_error->error_code == BadDrawable;
			if (isGone && s_watchedWindow != 0 && i_error->resourceid == s_watchedWindow)
			{
				s_isWindowLost = true;
				return 0;
			}
			char text[256] = {};
			s_xlib.getErrorText(i_display, i_error->error_code, text, sizeof(text));
			Log::WriteError("X reported an error, which the program goes on after: %s (request %u.%u, resource %#lx)",
				text, i_error->request_code, i_error->minor_code, i_error->resourceid);
			return 0;
		}

		// The line is the pump's, once it sees the loss; Xlib's own message would only repeat it.
		int OnIoError(Display*)
		{
			s_isDisplayLost = true;
			return 0;
		}

		void OnConnectionExit(Display*, void*)
		{
			s_isDisplayLost = true;
		}

		bool GetX11Info(SDL_Window* const i_window, SDL_SysWMinfo& o_info)
		{
			SDL_VERSION(&o_info.version);
			return i_window != nullptr && SDL_GetWindowWMInfo(i_window, &o_info) == SDL_TRUE &&
				o_info.subsystem == SDL_SYSWM_X11;
		}
	}

	void Begin()
	{
		const char* const driver = SDL_GetCurrentVideoDriver();
		if (driver == nullptr || std::strcmp(driver, "x11") != 0)
		{
			return;
		}
		s_isWindowLost = false;
		s_isDisplayLost = false;
		s_wasWindowLossTaken = false;
		s_wasDisplayLossTaken = false;
		s_watchedWindow = 0;
		if (!LoadXlib(s_xlib))
		{
			return;
		}
		DrawableGeometry::Guard();
		s_previousErrorHandler = s_xlib.setErrorHandler(&OnError);
		s_previousIoErrorHandler = s_xlib.setIoErrorHandler(&OnIoError);
		s_isWatching = true;
	}

	void WatchWindow(SDL_Window* const i_window)
	{
		SDL_SysWMinfo info;
		if (!s_isWatching || !GetX11Info(i_window, info))
		{
			return;
		}
		s_display = info.info.x11.display;
		s_watchedWindow = info.info.x11.window;
		if (s_xlib.setIoErrorExitHandler)
		{
			s_xlib.setIoErrorExitHandler(s_display, &OnConnectionExit, nullptr);
		}
	}

	eLoss TakeLoss()
	{
		const bool isDisplayLoss = s_isDisplayLost && !s_wasDisplayLossTaken;
		const bool isWindowLoss = s_isWindowLost && !s_wasWindowLossTaken;
		if (isDisplayLoss)
		{
			s_wasDisplayLossTaken = true;
			// A lost display takes the window with it.
			s_wasWindowLossTaken = true;
			return eLoss::Display;
		}
		if (isWindowLoss)
		{
			s_wasWindowLossTaken = true;
			return eLoss::Window;
		}
		return eLoss::Nothing;
	}

	bool IsWindowGone()
	{
		return s_isDisplayLost || s_isWindowLost;
	}

	void End()
	{
		if (!s_isWatching)
		{
			return;
		}
		// The errors of requests already sent (destroying a window that is gone) still come here.
		if (s_display)
		{
			s_xlib.sync(s_display, False);
		}
		s_xlib.setErrorHandler(s_previousErrorHandler);
		s_xlib.setIoErrorHandler(s_previousIoErrorHandler);
		s_isWatching = false;
		s_display = nullptr;
		s_watchedWindow = 0;
	}
}
