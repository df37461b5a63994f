#include "Gamepad.h"

#include <array>
#include <atomic>

namespace brenvik::Application::Gamepad
{
	namespace
	{
		std::array<std::atomic<bool>, static_cast<size_t>(eControl::Count)> s_isDown{};
	}

	bool IsDown(const eControl i_control)
	{
		return i_control < eControl::Count && s_isDown[static_cast<size_t>(i_control)].load();
	}

	void SetDown(const eControl i_control, const bool i_isDown)
	{
		if (i_control < eControl::Count)
		{
			s_isDown[static_cast<size_t>(i_control)].store(i_isDown);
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
