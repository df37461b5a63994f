// The yardstick for the frame rate: an SDL2/OpenGL 3.3 window of the game's size that only
// clears and swaps, with the same context attributes and swap interval as the game.
//   bare-loop [--frames N] [--width W --height H]
#include "GlDrawing.h"
#include "GlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
	long frameLimit = 1000;
	int width = FrameWidth;
	int height = FrameHeight;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		if (std::strcmp(argv[i], "--frames") == 0)
			frameLimit = std::atol(argv[i + 1]);
		else if (std::strcmp(argv[i], "--width") == 0)
			width = std::atoi(argv[i + 1]);
		else if (std::strcmp(argv[i], "--height") == 0)
			height = std::atoi(argv[i + 1]);
	}
	sGlWindow window;
	if (!OpenGlWindow("bare loop", width, height, window))
	{
		CloseGlWindow(window);
		return 1;
	}
	for (long frame = 0; frame < frameLimit; ++frame)
	{
		DrainEvents();
		glClearDepth(1.0);
		ClearToSky(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		SDL_GL_SwapWindow(window.window);
	}
	CloseGlWindow(window);
	return 0;
}
