/*
 * Sets up video and a renderer for a benchmark program and tears them down after the run. Each
 * set-up step relies on the ones before it, so the first failure returns 1 before a benchmark
 * starts.
 */
#include "OffscreenRenderer.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int RunBenchmarksWithRenderer(const char* const i_name, int i_argumentCount, char** const io_arguments)
{
	using namespace brenvik;
	benchmark::Initialize(&i_argumentCount, io_arguments);
	// Must come before SDL_InitSubSystem, which picks the video driver; the final 1 replaces a
	// value already in the environment.
	setenv("SDL_VIDEODRIVER", "offscreen", 1);
	if (chdir(BRENVIK_DATA_PARENT) != 0 || !Log::EnsureOpen() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
		!Renderer::PrepareWindowAttributes())
	{
		std::fprintf(stderr, "%s: could not set up video: %s\n", i_name, SDL_GetError());
		return 1;
	}
	SDL_Window* const window = SDL_CreateWindow(i_name, 0, 0, 960, 540, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
	if (window == nullptr || !Renderer::Start({reinterpret_cast<tWindowHandle>(window), 960, 540}))
	{
		std::fprintf(stderr, "%s: the renderer did not start: %s\n", i_name, SDL_GetError());
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	Renderer::Stop();
	SDL_DestroyWindow(window);
	return 0;
}
