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
		// The menus' own: moving, changing, choosing, going back, and opening the pause menu in a run.
		MenuUp,
		MenuDown,
		MenuLeft,
		MenuRight,
		MenuChoose,
		MenuBack,
		Menu,
	};
}
