// The SDL half's gamepad reader: SDL's game controllers (with SDL's own mapping database), opened
// as they are plugged in and closed as they go, the first connected one filling Gamepad.h's
// table. It does not know actions or keys. In a replay it still follows the pads and logs them,
// but leaves the table to the replay. Main thread only: the one that pumps SDL's events.
#pragma once

#include <SDL.h>

namespace brenvik::Application::GamepadReader
{
	// Starts SDL's game controllers; a failure is one line, and the keyboard alone plays.
	void Start();
	// Closes every pad and stops SDL's game controllers.
	void Stop();
	// Handles the event if it is a game controller's (true then), otherwise leaves it (false).
	bool HandleEvent(const SDL_Event& i_event);
}
