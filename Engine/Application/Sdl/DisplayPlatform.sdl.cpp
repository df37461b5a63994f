// The main window's size and its display's on SDL. The window is not high-DPI, so its size is its
// drawable's.
#include "../DisplayPlatform.h"

#include <Platform/Log.h>

#include <SDL.h>

namespace brenvik::Application::DisplayPlatform
{
	namespace
	{
		SDL_Window* ToSdl(const tWindowHandle i_window)
		{
			// The handle is the SDL_Window pointer under another type, so the cast is all the
			// conversion there is.
			return reinterpret_cast<SDL_Window*>(i_window);
		}
	}

	cOutcome SetClientSize(const tWindowHandle i_window, const uint16_t i_width, const uint16_t i_height)
	{
		SDL_Window* const window = ToSdl(i_window);
		// SDL_SetWindowSize returns nothing, so the error text is the only sign of failure;
		// clearing it first keeps an older error from being taken for this call's.
		SDL_ClearError();
		SDL_SetWindowSize(window, i_width, i_height);
		const char* const error = SDL_GetError();
		if (error != nullptr && error[0] != '\0')
		{
			Log::WriteError(
				"SDL failed to give the main window a client area of %u x %u: %s", i_width, i_height, error);
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	bool GetClientSize(const tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height)
	{
		int width = 0;
		int height = 0;
		SDL_GL_GetDrawableSize(ToSdl(i_window), &width, &height);
		o_width = static_cast<uint32_t>(width);
		o_height = static_cast<uint32_t>(height);
		// The outputs are written even when this is false, so a caller that ignores the result may
		// be left with a zero size.
		return width > 0 && height > 0;
	}

	bool GetDisplaySize(const tWindowHandle i_window, uint32_t& o_width, uint32_t& o_height)
	{
		const int display = SDL_GetWindowDisplayIndex(ToSdl(i_window));
		SDL_DisplayMode mode{};
		// A failed lookup gives a negative index and skips the mode query. On false the outputs
		// keep their old values, unlike in GetClientSize. The desktop's mode is asked for, which
		// stays the same when a fullscreen window has switched the display to another.
		if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0)
		{
			return false;
		}
		o_width = static_cast<uint32_t>(mode.w);
		o_height = static_cast<uint32_t>(mode.h);
		return true;
	}
}
