// Settings: the optional user settings file "settings.ini" where Locations puts it (the current
// directory unless the program is an installed one), which may replace the main window's
// resolution, the sound's volume, how the picture is shown (fullscreen, vertical sync and a frame
// rate limit), the keys of the game's actions, and any key of the game's own (GetBool, GetNumber,
// GetString).
//
// The file is a Lua 5.4 source chunk, run once per process with no library opened and an empty
// table as its globals, within limits of instructions, memory and processor time (LuaLimits);
// the engine reads "resolutionWidth", "resolutionHeight", "volume", "muted", "fullscreen", "verticalSync",
// "frameRateLimit" and "keys" from it, and keeps every other top-level key's value for the game.
// "keys" is only copied out as the file gives it: the game's actions judge its entries. A path
// that is not a regular file is not run, nor is a file larger than LargestFile. Every problem is
// logged and leaves the application's own value in place; none stops start-up. The file is never
// read again in the run, even when it appears or changes later; what the game writes into it
// (SettingsBlock) is read at the next start.
//
// Main thread only, during start-up: the state below is process-wide and not guarded.
#pragma once

#include <Platform/cOutcome.h>
#include <Platform/Locations.h>

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace brenvik::Settings
{
	inline constexpr const char* FileName = Locations::SettingsFileName;
	inline constexpr uint16_t MaximumResolution = 65535;
	inline constexpr unsigned MinimumFrameRateLimit = 30;
	inline constexpr unsigned MaximumFrameRateLimit = 1000;
	// The largest settings file run: every setting with its comments fits in a few kilobytes, and a larger file is
	// refused from its size before Lua reads it.
	inline constexpr uint64_t LargestFile = 1u << 20;

	// Loads the file if it has not been; writes the file's width to io_width only when the load
	// succeeded and the width was valid. The load's failure, else the width's outcome.
	cOutcome GetResolutionWidth(uint16_t& io_width);
	// GetResolutionWidth for the height.
	cOutcome GetResolutionHeight(uint16_t& io_height);

	// GetResolutionWidth for the volume, a number from 0.0 to 1.0.
	cOutcome GetVolume(float& io_volume);
	// GetResolutionWidth for starting with the sound muted, a boolean.
	cOutcome GetMuted(bool& io_isMuted);

	// GetResolutionWidth for starting in fullscreen, a boolean.
	cOutcome GetFullscreen(bool& io_isOn);
	// GetResolutionWidth for presenting in step with the display's refresh, a boolean.
	cOutcome GetVerticalSync(bool& io_isOn);
	// GetResolutionWidth for the most frames drawn per second, an integer from 30 to 1000.
	cOutcome GetFrameRateLimit(uint32_t& io_framesPerSecond);
	// One entry of the "keys" table as the file gives it, for cActionMap to judge.
	struct sKeysEntry
	{
		struct sItem
		{
			// Lua's name of the item's type; the text when it is a string.
			const char* type;
			std::string text;
		};

		// The field's name; a field that is not a string shows its value in brackets ("[1]").
		std::string action;
		bool isActionNamed = false;
		// Lua's name of the value's type.
		const char* valueType = "nil";
		// A table that holds the positions 1 to n and nothing else; its items are those.
		bool isList = false;
		std::vector<sItem> items;
	};

	// GetResolutionWidth for the "keys" table: its entries in the order of their action names.
	cOutcome GetKeys(std::vector<sKeysEntry>& io_entries);

	// A top-level key of the game's own (none of the engine's): its value when it is of the type asked for, else
	// i_default, a key of another type with one line. The line of a value taken names it.
	bool GetBool(const char* i_name, bool i_default);
	double GetNumber(const char* i_name, double i_default);
	std::string GetString(const char* i_name, const std::string& i_default);
	// One line for each top-level key that neither the engine nor a Get above has read; at most
	// a few, then their count. The framework calls it once the application has started.
	void ReportUnreadKeys();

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
	// Copies every top-level key's value from the table on top, for GetBool and its kin.
	cOutcome ReadOtherKeys(lua_State* io_state);
	// Reads "muted" from the table on top as ReadVolumeKey.
	cOutcome ReadMutedKey(lua_State* io_state);
	// Reads "fullscreen", "verticalSync" and "frameRateLimit" from the table on top as ReadVolumeKey.
	cOutcome ReadDisplayKeys(lua_State* io_state);
	// Copies "keys" from the table on top as ReadVolumeKey reads its key.
	cOutcome ReadKeysKey(lua_State* io_state);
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
	extern bool s_isMuted;
	extern cOutcome s_mutedOutcome;
	extern bool s_isFullscreenOn;
	extern cOutcome s_fullscreenOutcome;
	extern bool s_isVerticalSyncOn;
	extern cOutcome s_verticalSyncOutcome;
	extern uint32_t s_frameRateLimit;
	extern cOutcome s_frameRateLimitOutcome;
	extern std::vector<sKeysEntry> s_keys;
	extern cOutcome s_keysOutcome;

	// A top-level key's value as the file gave it, for each key but the engine's own.
	struct sValue
	{
		// The key as its lines write it: a key that is not a string in brackets ("[1]").
		std::string name;
		// Lua's name of the value's type.
		const char* type = "nil";
		bool boolean = false;
		double number = 0.0;
		std::string text;
		bool isRead = false;
	};
	// In the order of their names.
	extern std::vector<sValue> s_values;
}
