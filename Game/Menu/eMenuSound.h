// eMenuSound: the menus' short sounds, one file each under data/sounds/, kept apart from the
// run's (eSound): a menu plays one on every move, choice and step back. Only names them. Any thread.
#pragma once

#include "cMenu.h"

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eMenuSound : uint8_t
	{
		Move,
		Choose,
		Back,
		Count
	};

	inline constexpr size_t MenuSoundCount = static_cast<size_t>(eMenuSound::Count);

	// data/sounds/ + name + .wav, and Assets/sounds/ + name + .lua, in the order of eMenuSound.
	inline constexpr const char* MenuSoundNames[MenuSoundCount] = {"menumove", "menuchoose", "menuback"};

	// The sound of what a pass did to a menu; false for a pass that did nothing.
	inline bool SoundOf(const eMenuEvent i_event, eMenuSound& o_sound)
	{
		switch (i_event)
		{
		case eMenuEvent::Moved:
		case eMenuEvent::Changed: o_sound = eMenuSound::Move; return true;
		case eMenuEvent::Chosen: o_sound = eMenuSound::Choose; return true;
		case eMenuEvent::Back: o_sound = eMenuSound::Back; return true;
		case eMenuEvent::None: break;
		}
		return false;
	}
}
