// The window the yardstick programs draw in: SDL2 with an OpenGL 3.3 core context made with the
// game's attributes (RGBA8, depth 24, stencil 8, double-buffered) and swap interval 0, so that
// they differ from the game only in what they draw. Main thread.
#pragma once

#include <SDL.h>

struct sGlWindow
{
	SDL_Window* window = nullptr;
	SDL_GLContext context = nullptr;
};

// Opens the window and makes its context current; false after printing SDL's reason.
bool OpenGlWindow(const char* i_title, int i_width, int i_height, sGlWindow& o_window);
// Releases the context and the window and quits SDL.
void CloseGlWindow(sGlWindow& io_window);
// Handles nothing: only keeps the window responsive.
void DrainEvents();
// The number after i_name among the program's "--name value" pairs, or i_default when it has none.
long ReadOption(int i_argc, char** i_argv, const char* i_name, long i_default);
