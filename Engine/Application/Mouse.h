// Mouse: the pointer's place over the picture and the left button, read like the keyboard.
//
// The place is in the overlay's coordinates: pixels of the picture from its top left, whatever
// size the window has (the main thread maps the window's pixels through the picture's fit, and
// maps the last place again when the window is resized). Over the bars beside the picture the
// place is clamped to 0 on the low side; it is never negative. The main thread's event pump
// writes it; the application-loop thread reads it; a replay writes it instead of the pump. Reads
// and writes are atomic and allocate nothing, so any thread may call any function but the pump's
// two, which are the main thread's.
#pragma once

#include <cstdint>

namespace brenvik::Application::Mouse
{
	struct sPoint
	{
		uint16_t x = 0;
		uint16_t y = 0;

		bool operator==(const sPoint&) const = default;
	};

	// Where the pointer was last seen over the window, (0, 0) before that.
	sPoint GetPointer();
	// Like Keyboard::GetKeyState for the left button: Keyboard::DownBit while it is down, and
	// Keyboard::PressedSinceLastQueryBit when it went down since the previous call.
	uint16_t GetLeftButtonState();
	bool IsLeftButtonDown();
	// How many times the left button has gone down since the program started (wrapping).
	uint32_t GetLeftButtonPressCount();

	// Places the pointer at (i_x, i_y) in the picture's pixels, clamped to 0 to 65535.
	void SetPointer(int32_t i_x, int32_t i_y);
	void SetLeftButtonDown(bool i_isDown);
	// The button up, nothing pressed and the pointer at (0, 0); the press count stays.
	void Reset();

	// The pump's side, main thread only, once the renderer has started: the pointer seen at the window's pixel
	// (i_x, i_y), placed over the picture as it is fitted now.
	void PlaceFromWindow(int32_t i_x, int32_t i_y);
	// The window's drawable changed size: the last place seen is placed again over the picture's new fit.
	void FollowResize();
}
