/*
 * Keeps two atomic tables indexed by eControl: whether a control is held, and how often it has
 * gone down. SetDown is the one writer of presses, and it counts only the change from up to down.
 * Controls at or past Count are ignored by the writer and read as up, zero or nameless.
 */
#include "Gamepad.h"

#include <array>
#include <atomic>

namespace brenvik::Application::Gamepad
{
	namespace
	{
		std::array<std::atomic<bool>, static_cast<size_t>(eControl::Count)> s_isDown{};
		std::array<std::atomic<uint32_t>, static_cast<size_t>(eControl::Count)> s_pressCounts{};
		// In the order of eControl, since a control's value is its index here.
		constexpr std::array<const char*, static_cast<size_t>(eControl::Count)> s_names = {"GamepadLeft",
			"GamepadRight", "GamepadUp", "GamepadDown", "GamepadSouth", "GamepadStart", "GamepadBack", "GamepadEast"};
	}

	const char* GetControlName(const eControl i_control)
	{
		return i_control < eControl::Count ? s_names[static_cast<size_t>(i_control)] : nullptr;
	}

	bool FindControl(const std::string_view i_name, eControl& o_control)
	{
		for (size_t control = 0; control < s_names.size(); ++control)
		{
			if (i_name == s_names[control])
			{
				o_control = static_cast<eControl>(control);
				return true;
			}
		}
		return false;
	}

	uint32_t GetPressCount(const eControl i_control)
	{
		return i_control < eControl::Count ? s_pressCounts[static_cast<size_t>(i_control)].load() : 0;
	}

	bool IsDown(const eControl i_control)
	{
		return i_control < eControl::Count && s_isDown[static_cast<size_t>(i_control)].load();
	}

	void SetDown(const eControl i_control, const bool i_isDown)
	{
		if (i_control >= eControl::Count)
		{
			return;
		}
		const size_t index = static_cast<size_t>(i_control);
		// The exchange returns the earlier state in one step, so repeating true for a held
		// control, even from two threads at once, adds one press.
		if (!s_isDown[index].exchange(i_isDown) && i_isDown)
		{
			s_pressCounts[index].fetch_add(1);
		}
	}

	void Reset()
	{
		for (std::atomic<bool>& isDown : s_isDown)
		{
			isDown.store(false);
		}
	}
}
