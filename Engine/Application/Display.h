// Display: how the main window is shown, changed while the program runs: fullscreen or a window,
// the window's size from the sizes its display offers, vertical sync and the frame-rate limit.
//
// The game asks from the application-loop thread (it decides in its steps); the main thread,
// which owns the window and presents, carries each request out between two frames (at the latest
// before it draws the frame after the one being filled when it was asked) and then publishes what
// the window reports, which GetState returns. A request that cannot be
// met logs one line and leaves the old state. It does not write the settings file (the game
// keeps its choices), nor change the picture's own size: the picture fills the largest rectangle
// of its shape in whatever drawable the window has.
//
// Threads: the Request functions and GetState on any thread (the loop's, as a rule); ApplyRequests
// and Forget are the framework's, on the main thread.
#pragma once

#include <Platform/tWindowHandle.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace brenvik::Application::Display
{
	struct sWindowSize
	{
		uint32_t width = 0;
		uint32_t height = 0;

		bool operator==(const sWindowSize&) const = default;
	};

	// The common 16:9 sizes a window may take, smallest first; a display offers those that fit it.
	inline constexpr sWindowSize CommonWindowSizes[] = {
		{960, 540}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3200, 1800}, {3840, 2160}};
	inline constexpr size_t MaxWindowSizeCount = std::size(CommonWindowSizes);

	// What the main window reports, as of the main thread's last frame.
	struct sState
	{
		bool isFullscreen = false;
		// The client area now (the display's size while fullscreen).
		sWindowSize clientSize;
		bool isVerticalSyncOn = false;
		// Frames per second; 0 without a limit.
		uint32_t frameRateLimit = 0;
		// The window sizes RequestWindowSize takes: the common sizes that fit the display, or the smallest of them
		// on a display smaller than all.
		sWindowSize windowSizes[MaxWindowSizeCount];
		size_t windowSizeCount = 0;
		// Rises by one for each request carried out or refused, so that a caller sees its request answered.
		uint64_t answeredRequestCount = 0;
	};

	// Each request replaces an earlier one of its kind that the main thread has not yet carried out.
	void RequestFullscreen(bool i_isFullscreen);
	// One of the state's window sizes. While fullscreen the size waits until the window is a window again.
	void RequestWindowSize(sWindowSize i_size);
	void RequestVerticalSync(bool i_isOn);
	// 0 for none, or Settings' MinimumFrameRateLimit to MaximumFrameRateLimit frames per second.
	void RequestFrameRateLimit(uint32_t i_framesPerSecond);
	// A copy; allocates nothing. Before the main thread's first frame it offers no window sizes.
	sState GetState();

	// Carries out what was asked since the last call and publishes the window's state. Main thread, between frames.
	void ApplyRequests(tWindowHandle i_window);
	// Drops what was asked and published, as before the first window. Main thread.
	void Forget();
}
