// Gamepad: the controls of the pad that plays (the first one connected), as the game reads them.
//
// The platform's pad reader writes it (SDL's game controllers on the main thread's pump, XInput
// polled on Windows); a replay may write it instead. The game reads it on the application-loop
// thread. Reads and writes are atomic, so any thread may call any function. It knows nothing of
// actions or bindings: the left stick and the d-pad both set Left, and so on.
#pragma once

#include <cstdint>

namespace brenvik::Application::Gamepad
{
	enum class eControl : uint8_t
	{
		Left,
		Right,
		Up,
		Down,
		// A on an Xbox pad, Cross on a PlayStation one.
		South,
		Start,
		// Back on an Xbox pad, Select or Share elsewhere.
		Back,
		// B on an Xbox pad, Circle on a PlayStation one.
		East,
		Count
	};

	// True while the control is held.
	bool IsDown(eControl i_control);

	// How many times the control has gone down, as Keyboard::GetPressCount counts a key's presses.
	uint32_t GetPressCount(eControl i_control);

	void SetDown(eControl i_control, bool i_isDown);
	// Every control up, as when the pad that plays is unplugged; the press counts stay.
	void Reset();
}
