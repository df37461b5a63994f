/*
 * Holds the pointer's place and the left button in atomics, so that one thread can write them
 * while another reads. A position in the window is mapped onto the picture by the renderer before
 * it is stored, and the last one is remembered so that a resize can map it anew. The button's word
 * carries a bit for being down and a latched bit for having been pressed, which querying the state
 * clears.
 */
#include "Mouse.h"

#include "Keyboard.h"

#include <Graphics/Renderer.h>

#include <algorithm>
#include <atomic>

namespace brenvik::Application::Mouse
{
	namespace
	{
		// x in the high half, y in the low, so that a reader never sees half of a move.
		std::atomic<uint32_t> s_pointer = 0;
		std::atomic<uint16_t> s_leftState = 0;
		std::atomic<uint32_t> s_leftPressCount = 0;
		// Main thread only: the last place seen, in the window's pixels.
		bool s_hasWindowPlace = false;
		int32_t s_windowX = 0;
		int32_t s_windowY = 0;

		uint16_t Clamp(const int32_t i_value)
		{
			return static_cast<uint16_t>(std::clamp<int32_t>(i_value, 0, UINT16_MAX));
		}
	}

	sPoint GetPointer()
	{
		const uint32_t packed = s_pointer.load();
		return {static_cast<uint16_t>(packed >> 16), static_cast<uint16_t>(packed & 0xffff)};
	}

	uint16_t GetLeftButtonState()
	{
		// Returns the old word and clears the press bit in one atomic step, so no press is lost
		// between reading and clearing. A click that began and ended between two queries still
		// shows as pressed.
		return s_leftState.fetch_and(static_cast<uint16_t>(~Keyboard::PressedSinceLastQueryBit));
	}

	bool IsLeftButtonDown()
	{
		return (s_leftState.load() & Keyboard::DownBit) != 0;
	}

	uint32_t GetLeftButtonPressCount()
	{
		return s_leftPressCount.load();
	}

	void SetPointer(const int32_t i_x, const int32_t i_y)
	{
		// For example (300, -5) is clamped to (300, 0) and packed as 300 * 65536 + 0 = 19660800.
		s_pointer = (static_cast<uint32_t>(Clamp(i_x)) << 16) | Clamp(i_y);
	}

	void SetLeftButtonDown(const bool i_isDown)
	{
		if (!i_isDown)
		{
			s_leftState.fetch_and(static_cast<uint16_t>(~Keyboard::DownBit));
			return;
		}
		const uint16_t previous = s_leftState.fetch_or(Keyboard::DownBit);
		// Only the change from up to down counts as a press; being told again that the button is
		// down adds nothing.
		if ((previous & Keyboard::DownBit) == 0)
		{
			s_leftState.fetch_or(Keyboard::PressedSinceLastQueryBit);
			s_leftPressCount.fetch_add(1);
		}
	}

	void Reset()
	{
		s_leftState = 0;
		s_pointer = 0;
	}

	void PlaceFromWindow(const int32_t i_x, const int32_t i_y)
	{
		s_hasWindowPlace = true;
		s_windowX = i_x;
		s_windowY = i_y;
		int32_t x = 0;
		int32_t y = 0;
		Renderer::MapWindowPointToPicture(i_x, i_y, x, y);
		SetPointer(x, y);
	}

	void FollowResize()
	{
		if (s_hasWindowPlace)
		{
			PlaceFromWindow(s_windowX, s_windowY);
		}
	}
}
