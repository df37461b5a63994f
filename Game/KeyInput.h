// Reading a key as the game reads it: down or not, leaving its pressed-since bit to the pump's
// next reader. Loop thread.
#pragma once

#include <Application/Keyboard.h>

namespace brenvik
{
	inline bool IsKeyDown(const Application::Keyboard::eKey i_key)
	{
		return (Application::Keyboard::GetKeyState(i_key) & ~Application::Keyboard::PressedSinceLastQueryBit) != 0;
	}
}
