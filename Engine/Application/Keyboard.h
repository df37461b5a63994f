// Keyboard: the state of the keys the game reads, by physical position (a French keyboard's
// Q is where A is on a US one).
//
// The main thread's event pump writes it; the application-loop thread reads it; a replay may
// write it instead of the pump. Reads and writes are atomic, so any thread may call any function.
#pragma once

#include <cstdint>

namespace brenvik::Application::Keyboard
{
	enum class eKey : uint8_t
	{
		Escape,
		Space,
		Left,
		Right,
		A,
		D,
		R,
		M,
		P,
		G,
		Count
	};

	inline constexpr uint16_t DownBit = 0x8000;
	inline constexpr uint16_t PressedSinceLastQueryBit = 0x0001;

	// Like an asynchronous key state: DownBit while the key is down, and
	// PressedSinceLastQueryBit when it went down since the previous call for that key.
	uint16_t GetKeyState(eKey i_key);
	// True while the key is down.
	bool IsDown(eKey i_key);

	void SetKeyDown(eKey i_key, bool i_isDown);
	// Every key up, nothing pressed.
	void Reset();
	// The window lost the keyboard, so no key-up will come for a held key: every key up, and the loss noted.
	void LoseFocus();
	// True once for each LoseFocus since the last call.
	bool TakeFocusLoss();
}
