// SDL's desktop fullscreen: the window over its display at the display's own mode.
#include "../Fullscreen.h"

#include <Platform/Log.h>

#include <SDL.h>

namespace brenvik::Application::Fullscreen
{
	cOutcome Set(const tWindowHandle i_window, const bool i_isFullscreen)
	{
		SDL_Window* const window = reinterpret_cast<SDL_Window*>(i_window);
		// A window already in the wanted state succeeds without a call to SDL or a log line.
		if (IsOn(i_window) == i_isFullscreen)
		{
			return Outcomes::Success;
		}
		if (SDL_SetWindowFullscreen(window, i_isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
		{
			Log::WriteError("SDL failed to switch the main window %s fullscreen: %s", i_isFullscreen ? "to" : "from",
				SDL_GetError());
			return Outcomes::Failure;
		}
		Log::Write(i_isFullscreen ? "The main window is now fullscreen" : "The main window is no longer fullscreen");
		return Outcomes::Success;
	}

	cOutcome Toggle(const tWindowHandle i_window)
	{
		return Set(i_window, !IsOn(i_window));
	}

	bool IsOn(const tWindowHandle i_window)
	{
		const Uint32 flags = SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(i_window));
		// The desktop flag (0x1001) includes the bit of SDL_WINDOW_FULLSCREEN (0x1), so both bits
		// must be set: a window with only 0x1 gives 0x1 here, which is non-zero but not desktop
		// fullscreen.
		return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
	}
}
