// Reading a key as the game reads it: down or not, leaving its pressed-since bit to the pump's
// next reader; and a key together with the pad's control that does the same. Loop thread.
#pragma once

#include <Application/Gamepad.h>
#include <Application/Keyboard.h>

namespace brenvik
{
	inline bool IsKeyDown(const Application::Keyboard::eKey i_key)
	{
		return (Application::Keyboard::GetKeyState(i_key) & ~Application::Keyboard::PressedSinceLastQueryBit) != 0;
	}

	// The key or the pad's control: either one holds it, so letting go of one leaves the other.
	inline bool IsKeyOrPadDown(const Application::Keyboard::eKey i_key, const Application::Gamepad::eControl i_control)
	{
		// The key is always read, as it is without a pad.
		const bool isKeyDown = IsKeyDown(i_key);
		return Application::Gamepad::IsDown(i_control) || isKeyDown;
	}
}
