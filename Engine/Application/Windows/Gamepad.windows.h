// The Windows half's gamepad reader: XInput's pads 0 to 3, polled on each pass of the window's
// message pump, the first connected one filling Gamepad.h's table. It does not know actions or
// keys. In a replay it still follows the pads and logs them, but leaves the table to the replay.
// The thread that pumps the main window's messages only.
#pragma once

#include "../GamepadReading.h"

#include <Platform/Windows/WindowsApi.h>

#include <xinput.h>

namespace brenvik::Application::GamepadReader
{
	// XInputGetState's shape, so that tests can stand in for the pads.
	using tGetState = DWORD(WINAPI*)(DWORD i_slot, XINPUT_STATE* o_state);

	// The controls an XInput state holds down.
	GamepadReading::tControls ControlsOf(const XINPUT_STATE& i_state);
	// Reads the four slots: pads that came and went are logged, and the one that plays fills the table.
	void Poll(tGetState i_getState = &XInputGetState);
	// Forgets every pad without a line, all controls up.
	void Stop();
}
