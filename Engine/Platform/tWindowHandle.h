// tWindowHandle: the main window as the portable code holds it. Only a platform half looks
// inside (the SDL half casts it to its SDL_Window); everyone else only stores and compares it.
#pragma once

namespace brenvik
{
	struct sNativeWindow;
	using tWindowHandle = sNativeWindow*;
}
