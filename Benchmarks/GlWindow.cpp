/*
 * Opens and closes the SDL window with its OpenGL context, and gives the programs their event pump
 * and option reader. OpenGlWindow stores each handle as it is made, so CloseGlWindow can follow a
 * failed opening too.
 */
#include "GlWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool OpenGlWindow(const char* const i_title, const int i_width, const int i_height, sGlWindow& o_window)
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		std::fprintf(stderr, "SDL failed to initialize: %s\n", SDL_GetError());
		return false;
	}
	// The attributes must be set before SDL_CreateWindow, which picks the window's pixel format
	// from them.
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
	o_window.window = SDL_CreateWindow(i_title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, i_width, i_height,
		SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
	if (o_window.window == nullptr)
	{
		std::fprintf(stderr, "SDL failed to create the window: %s\n", SDL_GetError());
		return false;
	}
	o_window.context = SDL_GL_CreateContext(o_window.window);
	if (o_window.context == nullptr)
	{
		std::fprintf(stderr, "SDL failed to create the OpenGL context: %s\n", SDL_GetError());
		return false;
	}
	// Applies to the current context, so it has to follow the context's creation; 0 swaps without
	// waiting for the vertical retrace.
	SDL_GL_SetSwapInterval(0);
	return true;
}

void CloseGlWindow(sGlWindow& io_window)
{
	if (io_window.context != nullptr)
	{
		SDL_GL_DeleteContext(io_window.context);
	}
	if (io_window.window != nullptr)
	{
		SDL_DestroyWindow(io_window.window);
	}
	io_window = {};
	SDL_Quit();
}

void DrainEvents()
{
	SDL_Event event;
	while (SDL_PollEvent(&event))
	{
	}
}

long ReadOption(const int i_argc, char** const i_argv, const char* const i_name, const long i_default)
{
	long value = i_default;
	// Names are matched only at odd indices: in "--frames 500 --width", 500 is read, and the
	// trailing name without a value is ignored. A repeated name takes its last value.
	for (int i = 1; i + 1 < i_argc; i += 2)
	{
		if (std::strcmp(i_argv[i], i_name) == 0)
			value = std::atol(i_argv[i + 1]);
	}
	return value;
}
