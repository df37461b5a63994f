// The SDL half of UserMessage. SDL takes UTF-8 text itself, so the caption and text go to it
// as they are, with no conversion to UTF-16.
#include "../UserMessage.h"

#include <cstdio>

#include <SDL.h>

namespace brenvik::UserMessage
{
	void ShowBox(const char* const i_caption, const char* const i_text, const tWindowHandle i_owner)
	{
		SDL_Window* const owner = reinterpret_cast<SDL_Window*>(i_owner);
		if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, i_caption, i_text, owner) == 0)
		{
			return;
		}
		// No display to show it on: the user may still see it in the terminal.
		std::fprintf(stderr, "%s\n%s\n(SDL failed to show a message box: %s)\n", i_caption, i_text, SDL_GetError());
		std::fflush(stderr);
	}
}
