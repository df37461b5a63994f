// The yardstick for the frame rate: an SDL2/OpenGL 3.3 window of the game's size that only
// clears and swaps, with the same context attributes and swap interval as the game.
//   bare-loop [--frames N] [--width W --height H]
#include "GlDrawing.h"
#include "GlWindow.h"

#include <SDL.h>

int main(int argc, char** argv)
{
	const long frameLimit = ReadOption(argc, argv, "--frames", 1000);
	const int width = static_cast<int>(ReadOption(argc, argv, "--width", FrameWidth));
	const int height = static_cast<int>(ReadOption(argc, argv, "--height", FrameHeight));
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
