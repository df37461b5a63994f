// The peer for key-to-picture latency: the simplest loop a game can be, on one thread. Each
// frame it polls SDL's events, moves a box 4 pixels right while Right is held, clears and draws
// the box, and swaps; R puts the box back and Escape ends it. With --fps it waits after the swap
// for the rest of the frame, as a loop capped by its frame rate does; input is then read after
// the wait, right before the frame that uses it. Same window and context as the game's.
//   input-probe [--fps N] [--box X Y W H]   (box in pixels from the top left)
#include "GlDrawing.h"
#include "GlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
	constexpr int StepPixels = 4;

	struct sBox
	{
		int x = 360, y = 270, width = 40, height = 40;
	};

	struct sInput
	{
		bool isRightDown = false;
		bool isResetPressed = false;
		bool isQuitting = false;
	};

	void ReadInput(sInput& io_input)
	{
		io_input.isResetPressed = false;
		SDL_Event event;
		while (SDL_PollEvent(&event))
		{
			if (event.type == SDL_QUIT)
			{
				io_input.isQuitting = true;
			}
			if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
			{
				continue;
			}
			const bool isDown = event.type == SDL_KEYDOWN;
			switch (event.key.keysym.scancode)
			{
			case SDL_SCANCODE_RIGHT: io_input.isRightDown = isDown; break;
			case SDL_SCANCODE_R: io_input.isResetPressed |= isDown; break;
			case SDL_SCANCODE_ESCAPE: io_input.isQuitting |= isDown; break;
			default: break;
			}
		}
	}

	void Draw(const sBox& i_box, const int i_x)
	{
		glDisable(GL_SCISSOR_TEST);
		ClearToSky(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		glEnable(GL_SCISSOR_TEST);
		glScissor(i_x, FrameHeight - i_box.y - i_box.height, i_box.width, i_box.height);
		glClearColor(1.0f, 0.56f, 0.12f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
	}

	void WaitForFrameEnd(timespec& io_frameEnd, const long i_framePeriodNanoseconds)
	{
		io_frameEnd.tv_nsec += i_framePeriodNanoseconds;
		while (io_frameEnd.tv_nsec >= 1000000000)
		{
			io_frameEnd.tv_nsec -= 1000000000;
			++io_frameEnd.tv_sec;
		}
		timespec now{};
		clock_gettime(CLOCK_MONOTONIC, &now);
		// A frame that overran starts the next one's period from now, as a frame cap does.
		if (now.tv_sec > io_frameEnd.tv_sec || (now.tv_sec == io_frameEnd.tv_sec && now.tv_nsec > io_frameEnd.tv_nsec))
		{
			io_frameEnd = now;
			return;
		}
		clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &io_frameEnd, nullptr);
	}
}

int main(int argc, char** argv)
{
	long framesPerSecond = 0;
	sBox box;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc)
		{
			framesPerSecond = std::atol(argv[++i]);
		}
		else if (std::strcmp(argv[i], "--box") == 0 && i + 4 < argc)
		{
			box.x = std::atoi(argv[++i]);
			box.y = std::atoi(argv[++i]);
			box.width = std::atoi(argv[++i]);
			box.height = std::atoi(argv[++i]);
		}
	}
	sGlWindow window;
	if (!OpenGlWindow("input probe", FrameWidth, FrameHeight, window))
	{
		CloseGlWindow(window);
		return 1;
	}
	glViewport(0, 0, FrameWidth, FrameHeight);
	timespec frameEnd{};
	clock_gettime(CLOCK_MONOTONIC, &frameEnd);
	sInput input;
	int x = box.x;
	while (!input.isQuitting)
	{
		ReadInput(input);
		if (input.isResetPressed)
		{
			x = box.x;
		}
		if (input.isRightDown)
		{
			x += StepPixels;
		}
		Draw(box, x);
		SDL_GL_SwapWindow(window.window);
		if (framesPerSecond > 0)
		{
			WaitForFrameEnd(frameEnd, 1000000000L / framesPerSecond);
		}
	}
	CloseGlWindow(window);
	return 0;
}
