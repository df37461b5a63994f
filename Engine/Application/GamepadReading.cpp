/*
 * Turns one reading of a pad into a bit mask, then the mask into calls of Gamepad::SetDown. The
 * d-pad and the stick are merged before publishing, so moving from one to the other within the
 * same direction is no new press.
 */
#include "GamepadReading.h"

namespace brenvik::Application::GamepadReading
{
	float NormalizeAxis(const int16_t i_value)
	{
		// The negative half is one step longer, so that both full pushes give exactly 1.
		return i_value >= 0 ? static_cast<float>(i_value) / 32767.0f : static_cast<float>(i_value) / 32768.0f;
	}

	tControls ControlsOf(const sReading& i_reading)
	{
		using Gamepad::eControl;
		tControls controls = 0;
		// Bits are only ever added, so opposite directions can both be set. Left with South gives
		// 1 + 16 = 17.
		const auto set = [&controls](const bool i_isDown, const eControl i_control)
		{
			if (i_isDown)
			{
				controls |= BitOf(i_control);
			}
		};
		set(i_reading.isDpadLeft || i_reading.stickX < -StickDeadZone, eControl::Left);
		set(i_reading.isDpadRight || i_reading.stickX > StickDeadZone, eControl::Right);
		set(i_reading.isDpadUp || i_reading.stickY > StickDeadZone, eControl::Up);
		set(i_reading.isDpadDown || i_reading.stickY < -StickDeadZone, eControl::Down);
		set(i_reading.isSouth, eControl::South);
		set(i_reading.isStart, eControl::Start);
		set(i_reading.isBack, eControl::Back);
		set(i_reading.isEast, eControl::East);
		return controls;
	}

	void PublishControls(const tControls i_controls)
	{
		// Clear bits are published too, which releases controls; a mask of 0 lets go of them all.
		for (unsigned control = 0; control < static_cast<unsigned>(Gamepad::eControl::Count); ++control)
		{
			const auto asControl = static_cast<Gamepad::eControl>(control);
			Gamepad::SetDown(asControl, (i_controls & BitOf(asControl)) != 0);
		}
	}
}
