// The portable names are SDL's: what a player reads in SDL's documentation binds the same key.
#include <Application/KeyNames.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace brenvik
{
	TEST(KeyNames, EachKeyHasSdlsNameForItsScancode)
	{
		for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
		{
			const std::string sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
			const char* const name =
				Application::Keyboard::GetKeyName(static_cast<Application::Keyboard::eKey>(scancode));
			// SDL names a second Return, which its own lookup takes to the first.
			const bool isSdlsOwnKey =
				!sdlName.empty() && SDL_GetScancodeFromName(sdlName.c_str()) == static_cast<SDL_Scancode>(scancode);
			EXPECT_EQ(name ? std::string(name) : std::string(), isSdlsOwnKey ? sdlName : std::string()) << scancode;
		}
	}
}
