#include "Settings.h"

#include "cProblemLines.h"
#include "LuaLimits.h"

#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/QuotedWord.h>

#include <lua.hpp>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

namespace brenvik::Settings
{
	cOutcome s_loadOutcome = Outcomes::Unset;
	uint16_t s_width = 0;
	cOutcome s_widthOutcome = Outcomes::Failure;
	uint16_t s_height = 0;
	cOutcome s_heightOutcome = Outcomes::Failure;
	float s_volume = 0.0f;
	cOutcome s_volumeOutcome = Outcomes::Failure;
	bool s_isMuted = false;
	cOutcome s_mutedOutcome = Outcomes::Failure;
	bool s_isFullscreenOn = false;
	cOutcome s_fullscreenOutcome = Outcomes::Failure;
	bool s_isVerticalSyncOn = false;
	cOutcome s_verticalSyncOutcome = Outcomes::Failure;
	uint32_t s_frameRateLimit = 0;
	cOutcome s_frameRateLimitOutcome = Outcomes::Failure;
	std::vector<sKeysEntry> s_keys;
	cOutcome s_keysOutcome = Outcomes::Failure;
	std::vector<sValue> s_values;
}

namespace
{
	using namespace brenvik;

	const char* PathText()
	{
		return Locations::SettingsFile().c_str();
	}

	// Where OnLuaPanic jumps back to. The jump skips every frame between it and LoadOnce, so
	// none of them may hold an object with a destructor.
	std::jmp_buf s_returnPoint;

	// A settings file needs a few dozen instructions, a few kilobytes and no measurable time: a
	// chunk that loops, grows or stalls without end fails at these limits instead of hanging
	// start-up or taking the machine's memory.
	LuaLimits::sBudget s_luaBudget{{.instructions = 1000000, .bytes = size_t{64} << 20, .processorSeconds = 1.0}};

	// A chunk that could not get memory is not an invalid file.
	cOutcome GetOutcomeOfLuaError(const int i_status)
	{
		return i_status == LUA_ERRMEM ? Outcomes::OutOfMemory : Outcomes::InvalidFile;
	}

	const char* ChooseLoadErrorFormat(const int i_status)
	{
		switch (i_status)
		{
		case LUA_ERRFILE: return "Error opening or reading the user settings file \"%s\" even though it exists: %s";
		case LUA_ERRSYNTAX: return "Syntax error in the user settings file \"%s\": %s";
		default: return "Error loading the user settings file \"%s\": %s";
		}
	}

	const char* ChooseRunErrorFormat(const int i_status)
	{
		return i_status == LUA_ERRRUN ? "Error in the user settings file \"%s\": %s"
									  : "Error processing the user settings file \"%s\": %s";
	}

	// i_format takes the file name and Lua's message. The line is written before the pop: once
	// the message is off the stack Lua may collect its text.
	void LogAndPopError(lua_State* const io_state, const char* const i_format)
	{
		const char* const message = lua_tostring(io_state, -1);
		Log::WriteError(i_format, PathText(), message != nullptr ? message : "(error object is not a string)");
		lua_pop(io_state, 1);
	}

	// Judges the value on top of the stack; io_value changes only when the value is valid.
	cOutcome CheckResolutionValue(
		lua_State* const i_state, const char* const i_key, const char* const i_dimension, uint16_t& io_value)
	{
		if (!lua_isinteger(i_state, -1))
		{
			Log::Write("The user settings file %s specifies a %s for %s instead of an integer", PathText(),
				lua_typename(i_state, lua_type(i_state, -1)), i_key);
			return Outcomes::InvalidFile;
		}
		const long long value = static_cast<long long>(lua_tointeger(i_state, -1));
		if (value <= 0)
		{
			Log::Write("The user settings file %s specifies a non-positive resolution %s (%lli)", PathText(),
				i_dimension, value);
			return Outcomes::InvalidFile;
		}
		if (value > Settings::MaximumResolution)
		{
			Log::Write(
				"The user settings file %s specifies a resolution %s (%lli) that is bigger than the maximum (%u)",
				PathText(), i_dimension, value, static_cast<unsigned>(Settings::MaximumResolution));
			return Outcomes::InvalidFile;
		}
		io_value = static_cast<uint16_t>(value);
		Log::Write("User settings defined resolution %s of %u", i_dimension, static_cast<unsigned>(io_value));
		return Outcomes::Success;
	}

	// The table is on top of the stack, and is again afterwards.
	cOutcome ReadResolutionKey(
		lua_State* const io_state, const char* const i_key, const char* const i_dimension, uint16_t& io_value)
	{
		lua_pushstring(io_state, i_key);
		lua_gettable(io_state, -2);
		const cOutcome outcome = CheckResolutionValue(io_state, i_key, i_dimension, io_value);
		lua_pop(io_state, 1);
		return outcome;
	}

	// Judges the value on top of the stack as CheckResolutionValue does.
	cOutcome CheckVolumeValue(lua_State* const i_state, float& io_value)
	{
		// Unlike the resolution, a volume left out is no mistake: most files leave it out.
		if (lua_isnil(i_state, -1))
		{
			return Outcomes::Failure;
		}
		if (lua_type(i_state, -1) != LUA_TNUMBER)
		{
			Log::Write("The user settings file %s specifies a %s for volume instead of a number", PathText(),
				lua_typename(i_state, lua_type(i_state, -1)));
			return Outcomes::InvalidFile;
		}
		const double value = static_cast<double>(lua_tonumber(i_state, -1));
		// Written so that NaN fails too.
		if (!(value >= 0.0 && value <= 1.0))
		{
			Log::Write("The user settings file %s specifies a volume (%g) outside 0.0 to 1.0", PathText(), value);
			return Outcomes::InvalidFile;
		}
		io_value = static_cast<float>(value);
		Log::Write("User settings defined volume of %.2f", value);
		return Outcomes::Success;
	}

	// Judges the value on top of the stack as CheckVolumeValue does, for the boolean i_key.
	cOutcome CheckBooleanValue(lua_State* const i_state, const char* const i_key, bool& io_value)
	{
		if (lua_isnil(i_state, -1))
		{
			return Outcomes::Failure;
		}
		if (!lua_isboolean(i_state, -1))
		{
			Log::Write("The user settings file %s specifies a %s for %s instead of a boolean", PathText(),
				lua_typename(i_state, lua_type(i_state, -1)), i_key);
			return Outcomes::InvalidFile;
		}
		io_value = lua_toboolean(i_state, -1) != 0;
		Log::Write("User settings defined %s as %s", i_key, io_value ? "true" : "false");
		return Outcomes::Success;
	}

	cOutcome CheckMutedValue(lua_State* const i_state, bool& io_value)
	{
		return CheckBooleanValue(i_state, "muted", io_value);
	}

	cOutcome CheckFullscreenValue(lua_State* const i_state, bool& io_value)
	{
		return CheckBooleanValue(i_state, "fullscreen", io_value);
	}

	cOutcome CheckVerticalSyncValue(lua_State* const i_state, bool& io_value)
	{
		return CheckBooleanValue(i_state, "verticalSync", io_value);
	}

	// Judges the value on top of the stack as CheckVolumeValue does.
	cOutcome CheckFrameRateLimitValue(lua_State* const i_state, uint32_t& io_value)
	{
		if (lua_isnil(i_state, -1))
		{
			return Outcomes::Failure;
		}
		if (!lua_isinteger(i_state, -1))
		{
			Log::Write("The user settings file %s specifies a %s for frameRateLimit instead of an integer", PathText(),
				lua_typename(i_state, lua_type(i_state, -1)));
			return Outcomes::InvalidFile;
		}
		const long long value = static_cast<long long>(lua_tointeger(i_state, -1));
		if (value < Settings::MinimumFrameRateLimit || value > Settings::MaximumFrameRateLimit)
		{
			Log::Write("The user settings file %s specifies a frameRateLimit (%lli) outside %u to %u, so the frame "
					   "rate is not limited",
				PathText(), value, Settings::MinimumFrameRateLimit, Settings::MaximumFrameRateLimit);
			return Outcomes::InvalidFile;
		}
		io_value = static_cast<uint32_t>(value);
		Log::Write("User settings defined frameRateLimit of %u", io_value);
		return Outcomes::Success;
	}

	// Only calls that raise no Lua error read "keys": an error's jump would skip the destructors
	// of the strings being copied. So a number is written here, not converted by Lua.
	std::string DescribeField(lua_State* const i_state, const int i_index)
	{
		if (lua_type(i_state, i_index) == LUA_TSTRING)
		{
			size_t length = 0;
			const char* const text = lua_tolstring(i_state, i_index, &length);
			return std::string(text, length);
		}
		char text[48];
		if (lua_isinteger(i_state, i_index))
		{
			std::snprintf(text, sizeof(text), "[%lld]", static_cast<long long>(lua_tointeger(i_state, i_index)));
		}
		else if (lua_type(i_state, i_index) == LUA_TNUMBER)
		{
			std::snprintf(text, sizeof(text), "[%.14g]", static_cast<double>(lua_tonumber(i_state, i_index)));
		}
		else
		{
			std::snprintf(text, sizeof(text), "[%s]", lua_typename(i_state, lua_type(i_state, i_index)));
		}
		return text;
	}

	// True when the table on top holds the positions 1 to n and nothing else.
	bool IsList(lua_State* const i_state)
	{
		const lua_Unsigned length = lua_rawlen(i_state, -1);
		lua_Unsigned count = 0;
		lua_pushnil(i_state);
		while (lua_next(i_state, -2) != 0)
		{
			lua_pop(i_state, 1);
			const bool isPosition = lua_isinteger(i_state, -1) && lua_tointeger(i_state, -1) >= 1 &&
				static_cast<lua_Unsigned>(lua_tointeger(i_state, -1)) <= length;
			++count;
			if (!isPosition)
			{
				lua_pop(i_state, 1);
				return false;
			}
		}
		return count == length;
	}

	// The value on top, a field of "keys", into o_entry.
	void CopyKeysValue(lua_State* const i_state, Settings::sKeysEntry& o_entry)
	{
		o_entry.valueType = lua_typename(i_state, lua_type(i_state, -1));
		if (!lua_istable(i_state, -1) || !IsList(i_state))
		{
			return;
		}
		o_entry.isList = true;
		const lua_Unsigned length = lua_rawlen(i_state, -1);
		for (lua_Unsigned position = 1; position <= length; ++position)
		{
			lua_rawgeti(i_state, -1, static_cast<lua_Integer>(position));
			const bool isString = lua_type(i_state, -1) == LUA_TSTRING;
			o_entry.items.push_back(
				{lua_typename(i_state, lua_type(i_state, -1)), isString ? DescribeField(i_state, -1) : std::string()});
			lua_pop(i_state, 1);
		}
	}

	// Judges the value on top as CheckVolumeValue does; a table is copied whole, entry by entry.
	cOutcome CheckKeysValue(lua_State* const i_state, std::vector<Settings::sKeysEntry>& io_entries)
	{
		if (lua_isnil(i_state, -1))
		{
			return Outcomes::Failure;
		}
		if (!lua_istable(i_state, -1))
		{
			Log::Write("The user settings file %s specifies a %s for keys instead of a table", PathText(),
				lua_typename(i_state, lua_type(i_state, -1)));
			return Outcomes::InvalidFile;
		}
		// The key, the value, and a table's key and value below them.
		if (!lua_checkstack(i_state, 4))
		{
			Log::WriteError("Lua can't allocate enough stack space to read the keys of the user settings");
			return Outcomes::OutOfMemory;
		}
		std::vector<Settings::sKeysEntry> entries;
		lua_pushnil(i_state);
		while (lua_next(i_state, -2) != 0)
		{
			Settings::sKeysEntry& entry = entries.emplace_back();
			entry.isActionNamed = lua_type(i_state, -2) == LUA_TSTRING;
			entry.action = DescribeField(i_state, -2);
			CopyKeysValue(i_state, entry);
			lua_pop(i_state, 1);
		}
		// Lua's order of a table's fields changes from run to run; the log's must not.
		std::stable_sort(entries.begin(), entries.end(),
			[](const Settings::sKeysEntry& i_left, const Settings::sKeysEntry& i_right)
			{ return i_left.action < i_right.action; });
		io_entries = std::move(entries);
		return Outcomes::Success;
	}

	// The keys the engine reads itself, which are not kept for the game.
	constexpr const char* EngineKeys[] = {"resolutionWidth", "resolutionHeight", "volume", "muted", "fullscreen",
		"verticalSync", "frameRateLimit", "keys"};

	bool IsEngineKey(const std::string& i_name)
	{
		return std::find(std::begin(EngineKeys), std::end(EngineKeys), i_name) != std::end(EngineKeys);
	}

	// The value on top into o_value; a table or a function keeps only its type.
	void CopyValue(lua_State* const i_state, Settings::sValue& o_value)
	{
		const int type = lua_type(i_state, -1);
		o_value.type = lua_typename(i_state, type);
		if (type == LUA_TBOOLEAN)
		{
			o_value.boolean = lua_toboolean(i_state, -1) != 0;
		}
		else if (type == LUA_TNUMBER)
		{
			o_value.number = static_cast<double>(lua_tonumber(i_state, -1));
		}
		else if (type == LUA_TSTRING)
		{
			o_value.text = DescribeField(i_state, -1);
		}
	}

	// The game's key i_name, marked as read; nullptr when the file has none (or was not read).
	Settings::sValue* FindValue(const char* const i_name)
	{
		if (Settings::LoadOnce().Failed())
		{
			return nullptr;
		}
		const auto found = std::lower_bound(Settings::s_values.begin(), Settings::s_values.end(), i_name,
			[](const Settings::sValue& i_value, const char* const i_key) { return i_value.name < i_key; });
		if (found == Settings::s_values.end() || found->name != i_name)
		{
			return nullptr;
		}
		found->isRead = true;
		return &*found;
	}

	// The value of the game's key when it is of Lua's type i_type; else nullptr, with the line
	// of a wrong type, as the engine's own keys give it.
	const Settings::sValue* FindValueOfType(const char* const i_name, const char* const i_type, const char* i_noun)
	{
		const Settings::sValue* const value = FindValue(i_name);
		if (value == nullptr)
		{
			return nullptr;
		}
		if (std::string_view(value->type) != i_type)
		{
			Log::Write("The user settings file %s specifies a %s for %s instead of %s", PathText(), value->type, i_name,
				i_noun);
			return nullptr;
		}
		return value;
	}

	// Reads one optional key from the table on top with its judge, leaving the table on top.
	template <typename tValue>
	cOutcome ReadOptionalKey(lua_State* const io_state, const char* const i_key,
		cOutcome (*const i_check)(lua_State*, tValue&), tValue& io_value, cOutcome& o_valueOutcome)
	{
		if (!lua_checkstack(io_state, 1))
		{
			Log::WriteError("Lua can't allocate enough stack space to read each user setting");
			return Outcomes::OutOfMemory;
		}
		lua_pushstring(io_state, i_key);
		lua_gettable(io_state, -2);
		o_valueOutcome = i_check(io_state, io_value);
		lua_pop(io_state, 1);
		return Outcomes::Success;
	}

	cOutcome LoadIntoNewTable(lua_State* const io_state)
	{
		if (!lua_checkstack(io_state, 1))
		{
			Log::WriteError(
				"User settings files can't be processed because Lua can't increase its stack for a new table");
			return Outcomes::OutOfMemory;
		}
		lua_newtable(io_state);
		cOutcome outcome = Settings::RunSettingsChunk(io_state);
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadResolutionKeys(io_state);
		}
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadVolumeKey(io_state);
		}
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadMutedKey(io_state);
		}
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadDisplayKeys(io_state);
		}
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadKeysKey(io_state);
		}
		if (outcome.Succeeded())
		{
			outcome = Settings::ReadOtherKeys(io_state);
		}
		lua_pop(io_state, 1);
		return outcome;
	}

	// The return point lives in a frame of its own that reads nothing written after setjmp, so
	// no local can be left stale by the jump.
	cOutcome LoadWithReturnPoint(lua_State* const io_state)
	{
		if (setjmp(s_returnPoint) != 0)
		{
			// The table, if pushed, is left to lua_close: after a panic the stack is Lua's.
			Log::WriteError("User settings files can't be processed because of an unhandled Lua error");
			return Outcomes::Failure;
		}
		return LoadIntoNewTable(io_state);
	}

	template <typename tValue>
	cOutcome GetLoadedValue(const tValue& i_value, const cOutcome& i_valueOutcome, tValue& io_value)
	{
		const cOutcome loadOutcome = Settings::LoadOnce();
		if (loadOutcome.Failed())
		{
			return loadOutcome;
		}
		if (i_valueOutcome.Succeeded())
		{
			io_value = i_value;
		}
		return i_valueOutcome;
	}
}

namespace brenvik::Settings
{
	cOutcome GetResolutionWidth(uint16_t& io_width)
	{
		return GetLoadedValue(s_width, s_widthOutcome, io_width);
	}

	cOutcome GetResolutionHeight(uint16_t& io_height)
	{
		return GetLoadedValue(s_height, s_heightOutcome, io_height);
	}

	cOutcome GetVolume(float& io_volume)
	{
		return GetLoadedValue(s_volume, s_volumeOutcome, io_volume);
	}

	cOutcome GetMuted(bool& io_isMuted)
	{
		return GetLoadedValue(s_isMuted, s_mutedOutcome, io_isMuted);
	}

	cOutcome GetFullscreen(bool& io_isOn)
	{
		return GetLoadedValue(s_isFullscreenOn, s_fullscreenOutcome, io_isOn);
	}

	cOutcome GetVerticalSync(bool& io_isOn)
	{
		return GetLoadedValue(s_isVerticalSyncOn, s_verticalSyncOutcome, io_isOn);
	}

	cOutcome GetFrameRateLimit(uint32_t& io_framesPerSecond)
	{
		return GetLoadedValue(s_frameRateLimit, s_frameRateLimitOutcome, io_framesPerSecond);
	}

	cOutcome GetKeys(std::vector<sKeysEntry>& io_entries)
	{
		return GetLoadedValue(s_keys, s_keysOutcome, io_entries);
	}

	bool GetBool(const char* const i_name, const bool i_default)
	{
		const sValue* const value = FindValueOfType(i_name, "boolean", "a boolean");
		if (value == nullptr)
		{
			return i_default;
		}
		Log::Write("User settings defined %s as %s", i_name, value->boolean ? "true" : "false");
		return value->boolean;
	}

	double GetNumber(const char* const i_name, const double i_default)
	{
		const sValue* const value = FindValueOfType(i_name, "number", "a number");
		if (value == nullptr)
		{
			return i_default;
		}
		Log::Write("User settings defined %s of %g", i_name, value->number);
		return value->number;
	}

	std::string GetString(const char* const i_name, const std::string& i_default)
	{
		const sValue* const value = FindValueOfType(i_name, "string", "a string");
		if (value == nullptr)
		{
			return i_default;
		}
		Log::Write("User settings defined %s as %s", i_name, QuoteWord(value->text).c_str());
		return value->text;
	}

	void ReportUnreadKeys()
	{
		cProblemLines lines;
		for (const sValue& value : s_values)
		{
			if (!value.isRead && lines.Admit())
			{
				Log::Write("The user settings file %s has a key %s that nothing reads", PathText(), value.name.c_str());
			}
		}
		lines.WriteLeftOut("keys that nothing reads");
	}

	cOutcome LoadOnce()
	{
		if (s_loadOutcome != Outcomes::Unset)
		{
			return s_loadOutcome;
		}
		lua_State* const state = LuaLimits::NewState(s_luaBudget);
		if (state == nullptr)
		{
			Log::WriteError("Failed to create a new Lua state for the user settings");
			s_loadOutcome = Outcomes::OutOfMemory;
			return s_loadOutcome;
		}
		lua_atpanic(state, &OnLuaPanic);
		LuaLimits::Start(state);
		const cOutcome outcome = LoadWithReturnPoint(state);
		lua_close(state);
		s_loadOutcome = outcome;
		return s_loadOutcome;
	}

	cOutcome RunSettingsChunk(lua_State* const io_state)
	{
		if (!Os::DoesPathExist(PathText()))
		{
			Log::Write("The user settings file \"%s\" doesn't exist. Using default settings instead.", PathText());
			return Outcomes::FileNotFound;
		}
		// Lua's loader would wait for ever on a FIFO for a writer to come.
		if (!Os::IsRegularFile(PathText()))
		{
			Log::WriteError(
				"The user settings file \"%s\" is not a regular file. Using default settings instead.", PathText());
			return Outcomes::InvalidFile;
		}
		// Lua would read a file of gigabytes through to its end before it refused it.
		std::error_code sizeError;
		uintmax_t size = 0;
		try
		{
			size = std::filesystem::file_size(Locations::ToPath(PathText()), sizeError);
		}
		catch (const std::bad_alloc&)
		{
			// Memory ran out converting the path (Windows): unchecked, the file is still bound by Lua's own limits.
			sizeError = std::make_error_code(std::errc::not_enough_memory);
		}
		if (!sizeError && size > Settings::LargestFile)
		{
			Log::WriteError("The user settings file \"%s\" is %llu bytes, more than the %llu bytes a settings file may "
							"have. Using default settings instead.",
				PathText(), static_cast<unsigned long long>(size),
				static_cast<unsigned long long>(Settings::LargestFile));
			return Outcomes::InvalidFile;
		}
		if (!lua_checkstack(io_state, 2))
		{
			Log::WriteError("Lua can't allocate enough stack space to load the user settings file \"%s\"", PathText());
			return Outcomes::OutOfMemory;
		}
		// Source text only: Lua does not verify precompiled chunks, and a crafted one can crash it.
		const int loadStatus = luaL_loadfilex(io_state, PathText(), "t");
		if (loadStatus != LUA_OK)
		{
			LogAndPopError(io_state, ChooseLoadErrorFormat(loadStatus));
			return GetOutcomeOfLuaError(loadStatus);
		}
		lua_pushvalue(io_state, -2);
		if (lua_setupvalue(io_state, -2, 1) == nullptr)
		{
			Log::WriteError("Internal error setting the Lua environment for the user settings file \"%s\"! This should "
							"never happen",
				PathText());
			lua_pop(io_state, 2);
			return Outcomes::Failure;
		}
		const int runStatus = lua_pcall(io_state, 0, 0, 0);
		if (runStatus != LUA_OK)
		{
			LogAndPopError(io_state, ChooseRunErrorFormat(runStatus));
			return GetOutcomeOfLuaError(runStatus);
		}
		return Outcomes::Success;
	}

	cOutcome ReadResolutionKeys(lua_State* const io_state)
	{
		if (!lua_checkstack(io_state, 1))
		{
			Log::WriteError("Lua can't allocate enough stack space to read each user setting");
			return Outcomes::OutOfMemory;
		}
		s_widthOutcome = ReadResolutionKey(io_state, "resolutionWidth", "width", s_width);
		s_heightOutcome = ReadResolutionKey(io_state, "resolutionHeight", "height", s_height);
		return Outcomes::Success;
	}

	cOutcome ReadVolumeKey(lua_State* const io_state)
	{
		return ReadOptionalKey(io_state, "volume", &CheckVolumeValue, s_volume, s_volumeOutcome);
	}

	cOutcome ReadMutedKey(lua_State* const io_state)
	{
		return ReadOptionalKey(io_state, "muted", &CheckMutedValue, s_isMuted, s_mutedOutcome);
	}

	cOutcome ReadOtherKeys(lua_State* const io_state)
	{
		// The key and the value above the table; the engine's own keys are not the game's.
		if (!lua_checkstack(io_state, 2))
		{
			Log::WriteError("Lua can't allocate enough stack space to read each user setting");
			return Outcomes::OutOfMemory;
		}
		std::vector<sValue> values;
		lua_pushnil(io_state);
		while (lua_next(io_state, -2) != 0)
		{
			// Nothing here raises a Lua error, so the stack is as it was whatever is thrown.
			try
			{
				sValue value;
				value.name = DescribeField(io_state, -2);
				if (!IsEngineKey(value.name))
				{
					CopyValue(io_state, value);
					values.push_back(std::move(value));
				}
			}
			catch (const std::bad_alloc&)
			{
				Log::WriteError("There is not enough memory to keep the keys of the user settings file %s", PathText());
				lua_pop(io_state, 2);
				return Outcomes::OutOfMemory;
			}
			lua_pop(io_state, 1);
		}
		// Found by name, and reported in the same order on every run.
		std::stable_sort(values.begin(), values.end(),
			[](const sValue& i_left, const sValue& i_right) { return i_left.name < i_right.name; });
		s_values = std::move(values);
		return Outcomes::Success;
	}

	cOutcome ReadDisplayKeys(lua_State* const io_state)
	{
		if (const cOutcome outcome =
				ReadOptionalKey(io_state, "fullscreen", &CheckFullscreenValue, s_isFullscreenOn, s_fullscreenOutcome);
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = ReadOptionalKey(
				io_state, "verticalSync", &CheckVerticalSyncValue, s_isVerticalSyncOn, s_verticalSyncOutcome);
			!outcome)
		{
			return outcome;
		}
		return ReadOptionalKey(
			io_state, "frameRateLimit", &CheckFrameRateLimitValue, s_frameRateLimit, s_frameRateLimitOutcome);
	}

	cOutcome ReadKeysKey(lua_State* const io_state)
	{
		return ReadOptionalKey(io_state, "keys", &CheckKeysValue, s_keys, s_keysOutcome);
	}

	int OnLuaPanic(lua_State* const io_state)
	{
		if (lua_isstring(io_state, -1))
		{
			Log::WriteError("Lua is panicking when processing User Settings: %s", lua_tostring(io_state, -1));
		}
		else
		{
			Log::WriteError("Lua is panicking for an unknown reason when processing User Settings");
		}
		std::longjmp(s_returnPoint, 1);
	}

	void ResetForTesting()
	{
		s_loadOutcome = Outcomes::Unset;
		s_width = 0;
		s_widthOutcome = Outcomes::Failure;
		s_height = 0;
		s_heightOutcome = Outcomes::Failure;
		s_volume = 0.0f;
		s_volumeOutcome = Outcomes::Failure;
		s_isMuted = false;
		s_mutedOutcome = Outcomes::Failure;
		s_isFullscreenOn = false;
		s_fullscreenOutcome = Outcomes::Failure;
		s_isVerticalSyncOn = false;
		s_verticalSyncOutcome = Outcomes::Failure;
		s_frameRateLimit = 0;
		s_frameRateLimitOutcome = Outcomes::Failure;
		s_keys.clear();
		s_keysOutcome = Outcomes::Failure;
		s_values.clear();
	}
}
