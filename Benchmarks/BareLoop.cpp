// The yardstick for the frame rate: an SDL2/OpenGL 3.3 window of the game's size that only
// clears and swaps, with the same context attributes and swap interval as the game.
//   bare-loop [--frames N] [--width W --height H]
#include <epoxy/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
	long frameLimit = 1000;
	int width = 960;
	int height = 540;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		if (std::strcmp(argv[i], "--frames") == 0)
			frameLimit = std::atol(argv[i + 1]);
		else if (std::strcmp(argv[i], "--width") == 0)
			width = std::atoi(argv[i + 1]);
		else if (std::strcmp(argv[i], "--height") == 0)
			height = std::atoi(argv[i + 1]);
	}
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		std::fprintf(stderr, "SDL failed to initialize: %s\n", SDL_GetError());
		return 1;
	}
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_Window* const window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
		height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
	if (!window)
	{
		std::fprintf(stderr, "SDL failed to create the window: %s\n", SDL_GetError());
		return 1;
	}
	const SDL_GLContext context = SDL_GL_CreateContext(window);
	if (!context)
	{
		std::fprintf(stderr, "SDL failed to create the OpenGL context: %s\n", SDL_GetError());
		return 1;
	}
	SDL_GL_SetSwapInterval(0);
	for (long frame = 0; frame < frameLimit; ++frame)
	{
		SDL_Event event;
		while (SDL_PollEvent(&event))
		{
		}
		glClearColor(0.33f, 0.42f, 0.62f, 1.0f);
		glClearDepth(1.0);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		SDL_GL_SwapWindow(window);
	}
	SDL_GL_DeleteContext(context);
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
