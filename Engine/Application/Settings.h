// Settings: the optional user settings file "settings.ini" where Locations puts it (the current
// directory unless the program is an installed one), which may replace the main window's
// resolution and the sound's volume.
//
// The file is a Lua 5.4 source chunk, run once per process with no library opened and an empty
// table as its globals, within limits of instructions, memory and processor time (LuaLimits);
// only "resolutionWidth", "resolutionHeight" and "volume" are read from it. A path that is not a
// regular file is not run. Every problem is logged and leaves the application's own value in
// place; none stops start-up. The file is never read again in the run, even when it appears or
// changes later.
//
// Main thread only, during start-up: the state below is process-wide and not guarded.
#pragma once

#include <Platform/Locations.h>
#include <Platform/cOutcome.h>

#include <cstdint>

struct lua_State;

namespace brenvik::Settings
{
	inline constexpr const char* FileName = Locations::SettingsFileName;
	inline constexpr uint16_t MaximumResolution = 65535;

	// Loads the file if it has not been; writes the file's width to io_width only when the load
	// succeeded and the width was valid. The load's failure, else the width's outcome.
	cOutcome GetResolutionWidth(uint16_t& io_width);
	// GetResolutionWidth for the height.
	cOutcome GetResolutionHeight(uint16_t& io_height);

	// GetResolutionWidth for the volume, a number from 0.0 to 1.0.
	cOutcome GetVolume(float& io_volume);

	// The one-time load: the first call runs the file and stores its outcome, later calls return it.
	cOutcome LoadOnce();

	// The steps of the load, called by LoadOnce with the environment table on top of the stack.
	// Runs the file with the table as its environment, leaving the filled table on top.
	cOutcome RunSettingsChunk(lua_State* io_state);
	// Reads both keys from the table on top into the values and their outcomes below.
	// Succeeds whatever the keys held; fails only when the stack cannot grow.
	cOutcome ReadResolutionKeys(lua_State* io_state);
	// Reads "volume" from the table on top into its value and outcome below, as ReadResolutionKeys.
	cOutcome ReadVolumeKey(lua_State* io_state);
	// The Lua panic function: logs the error and jumps back into LoadOnce. Never returns.
	[[noreturn]] int OnLuaPanic(lua_State* io_state);

	// For tests only: forgets the load and every value it gave, so the next call loads again.
	void ResetForTesting();

	// Unset until the load has run.
	extern cOutcome s_loadOutcome;
	extern uint16_t s_width;
	extern cOutcome s_widthOutcome;
	extern uint16_t s_height;
	extern cOutcome s_heightOutcome;
	extern float s_volume;
	extern cOutcome s_volumeOutcome;
}
