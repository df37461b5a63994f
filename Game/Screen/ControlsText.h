// ControlsText: the controls as the game names them to the player, in the hint shown before the
// first run and in the log's start line, from the keys each action is bound to now, so that a
// player who moved an action reads the keys that play it. It reads no key state and knows
// nothing of the pad. Pure functions of the action map: any thread once the actions are bound.
#pragma once

#include <Application/cActionMap.h>

#include <string>

namespace brenvik::ControlsText
{
	// The hint; with the default keys "arrows or A/D run, Space jumps, R restarts, P pauses".
	std::string DescribeForHint(const Application::cActionMap& i_actions);
	// The start line's text; with the default keys "arrows or A/D run, Space jumps, R restarts the run, Esc quits".
	std::string DescribeForLog(const Application::cActionMap& i_actions);
}
