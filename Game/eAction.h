// The game's actions, in the order cParvelle::BindActions adds them.
#pragma once

#include <cstdint>

namespace brenvik
{
	enum class eAction : uint8_t
	{
		Left,
		Right,
		Jump,
		Restart,
		Pause,
		Quit,
		Mute,
		Ghost,
	};
}
