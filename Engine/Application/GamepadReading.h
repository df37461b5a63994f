// GamepadReading: what a pad's buttons and left stick say, as the platforms' readers see them,
// turned into the controls of Gamepad.h, and those controls put into its table.
//
// It holds no state and knows no device: each reader fills a reading from its own API. Any
// thread may call it; PublishControls writes the shared table.
#pragma once

#include "Gamepad.h"

#include <cstdint>

namespace brenvik::Application::GamepadReading
{
	// A stick push counts in a direction only beyond this part of the full travel.
	inline constexpr float StickDeadZone = 0.25f;

	struct sReading
	{
		bool isDpadLeft = false;
		bool isDpadRight = false;
		bool isDpadUp = false;
		bool isDpadDown = false;
		bool isSouth = false;
		bool isStart = false;
		bool isBack = false;
		bool isEast = false;
		// -1 (full left, full down) to 1 (full right, full up).
		float stickX = 0.0f;
		float stickY = 0.0f;
	};

	// One bit per Gamepad::eControl, bit i for control i.
	using tControls = uint8_t;
	static_assert(static_cast<unsigned>(Gamepad::eControl::Count) <= 8);

	constexpr tControls BitOf(const Gamepad::eControl i_control)
	{
		return static_cast<tControls>(1u << static_cast<unsigned>(i_control));
	}

	// A signed 16-bit axis value as both SDL and XInput give it, as -1 to 1.
	float NormalizeAxis(int16_t i_value);
	// The controls the reading holds down: the d-pad and the stick beyond its dead zone both steer.
	tControls ControlsOf(const sReading& i_reading);
	// Exactly the controls of i_controls down in the shared table.
	void PublishControls(tControls i_controls);
}
