/*
 * Each poll reads every XInput slot, tells s_pads which slots have a pad, and publishes the
 * controls of the one pad that s_pads names as playing. The slot number is also the pad's id in
 * s_pads, so the playing id indexes the states read in the same pass.
 */
#include "Gamepad.windows.h"

#include "../cGamepadOrder.h"
#include "../DeterministicRun.h"
#include "../Gamepad.h"

#include <Platform/Log.h>

#include <array>

namespace brenvik::Application::GamepadReader
{
	namespace
	{
		// By slot.
		cGamepadOrder s_pads;

		// XInput tells no names; the slot is what Windows shows of a pad (the ring's quarter).
		void LogChange(const DWORD i_slot, const bool i_isConnected)
		{
			// XInput counts slots from 0 and the line from 1: slot 0 is logged as pad 1.
			Log::Write("Parvelle: gamepad %s: XInput pad %lu", i_isConnected ? "connected" : "disconnected",
				static_cast<unsigned long>(i_slot + 1));
		}
	}

	GamepadReading::tControls ControlsOf(const XINPUT_STATE& i_state)
	{
		const WORD buttons = i_state.Gamepad.wButtons;
		GamepadReading::sReading reading;
		reading.isDpadLeft = (buttons & XINPUT_GAMEPAD_DPAD_LEFT) != 0;
		reading.isDpadRight = (buttons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0;
		reading.isDpadUp = (buttons & XINPUT_GAMEPAD_DPAD_UP) != 0;
		reading.isDpadDown = (buttons & XINPUT_GAMEPAD_DPAD_DOWN) != 0;
		reading.isSouth = (buttons & XINPUT_GAMEPAD_A) != 0;
		reading.isStart = (buttons & XINPUT_GAMEPAD_START) != 0;
		reading.isBack = (buttons & XINPUT_GAMEPAD_BACK) != 0;
		reading.isEast = (buttons & XINPUT_GAMEPAD_B) != 0;
		// XInput's y grows upwards already.
		reading.stickX = GamepadReading::NormalizeAxis(i_state.Gamepad.sThumbLX);
		reading.stickY = GamepadReading::NormalizeAxis(i_state.Gamepad.sThumbLY);
		return GamepadReading::ControlsOf(reading);
	}

	void Poll(const tGetState i_getState)
	{
		std::array<XINPUT_STATE, XUSER_MAX_COUNT> states{};
		std::array<bool, XUSER_MAX_COUNT> hasChanged{};
		for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot)
		{
			const bool isConnected = i_getState(slot, &states[slot]) == ERROR_SUCCESS;
			const auto id = static_cast<int32_t>(slot);
			// Runs for each slot on each poll, not only on a change, so the result must be true
			// just when the pad came or went; otherwise the log would get a line per pass.
			hasChanged[slot] = isConnected ? s_pads.Add(id) : s_pads.Remove(id);
		}
		// The table before the lines, so that whoever sees a disconnection's line sees the pad's controls up.
		if (!DeterministicRun::IsReplaying())
		{
			const int32_t playing = s_pads.GetPlaying();
			// With no pad playing, 0 is published as no control held, so a button down when its
			// pad was unplugged does not stay down.
			GamepadReading::PublishControls(playing == cGamepadOrder::NoPad ? 0 : ControlsOf(states[playing]));
		}
		for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot)
		{
			if (hasChanged[slot])
			{
				// The slot is known to have changed, so being in s_pads now means connected, and
				// being absent means disconnected.
				LogChange(slot, s_pads.Contains(static_cast<int32_t>(slot)));
			}
		}
	}

	void Stop()
	{
		s_pads.Clear();
		// During a replay the table holds the replay's controls, which forgetting the real pads
		// must not clear.
		if (!DeterministicRun::IsReplaying())
		{
			Gamepad::Reset();
		}
	}
}
