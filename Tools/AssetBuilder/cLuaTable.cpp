/*
 * Runs a Lua source in a state of its own and gives out handles on its tables, each with a
 * registry reference, a path for messages and an index into a shared list of reads. LoadFile and
 * LoadText create the state and load the chunk; Run sets its environment, calls it and wraps the
 * result. A getter pushes a value with PushField or PushItem, which also note the read, and a Take
 * function checks, converts and pops it. Handles from one load share the state, the first error,
 * the warnings and the notes. RefuseUnknownKeys compares the notes with the real keys, so it must
 * follow the builder's reads.
 */
#include "cLuaTable.h"

#include <Application/LuaLimits.h>
#include <Platform/NearestName.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brenvik::Assets
{
	namespace
	{
		// Far beyond what any source of the game needs (the largest runs a few thousand
		// instructions in a few hundred kilobytes), so that only a runaway source meets them.
		constexpr LuaLimits::sLimits SourceLimits{
			.instructions = 50000000, .bytes = size_t{256} << 20, .processorSeconds = 5.0};

		// What a build may not use: numbers that differ between two builds of one source.
		constexpr const char* UnrepeatableMathFunctions[] = {"random", "randomseed"};

		// An error outside protected mode (memory running out while a builder reads) ends the
		// process once this returns; the message says why first.
		int ReportPanic(lua_State* const i_state)
		{
			const char* const message = lua_tostring(i_state, -1);
			std::fprintf(stderr, "Lua failed outside protected mode: %s\n", message ? message : "(no message)");
			return 0;
		}

		const char* TypeNameAt(lua_State* const i_state, const int i_index)
		{
			return lua_typename(i_state, lua_type(i_state, i_index));
		}
	}

	// Runs when the last handle on the source goes, so a nested table may outlive the one LoadFile
	// returned. The body runs before the members are destroyed: the budget still exists while
	// lua_close frees the state.
	cLuaTable::sShared::~sShared()
	{
		if (state)
		{
			lua_close(state);
		}
	}

	// i_reference must already refer to a table in this state's registry. m_shared is declared
	// before m_state and so is filled first; i_shared has been moved from by then.
	cLuaTable::cLuaTable(std::shared_ptr<sShared> i_shared, const int i_reference, std::string i_path)
		: m_shared(std::move(i_shared)), m_state(m_shared->state), m_reference(i_reference), m_path(std::move(i_path))
	{
		// One Lua table reached twice (read twice, or shared by two fields) keeps one list of keys.
		lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
		// The address can serve as the table's identity because Lua does not move its objects and
		// the registry reference, which is not released, keeps the table alive: no later table can
		// get the same address.
		const void* const table = lua_topointer(m_state, -1);
		lua_pop(m_state, 1);
		// The proposed index is that of the entry about to be added: with two tables read, a new
		// one gets 2, while a known one keeps its old index.
		const auto [entry, isNew] = m_shared->readOfTable.try_emplace(table, m_shared->reads.size());
		if (isNew)
		{
			// Messages about unknown keys use this first path, even if the table is reached again
			// through another field.
			m_shared->reads.push_back({m_reference, m_path, {}, false});
		}
		m_read = entry->second;
	}

	std::shared_ptr<cLuaTable::sShared> cLuaTable::NewShared(const std::string& i_sourceName, std::string& o_error)
	{
		auto shared = std::make_shared<sShared>();
		shared->sourceName = i_sourceName;
		shared->budget.limits = SourceLimits;
		shared->state = LuaLimits::NewState(shared->budget);
		if (!shared->state)
		{
			o_error = i_sourceName + ": no memory for a Lua state";
			return nullptr;
		}
		lua_atpanic(shared->state, &ReportPanic);
		return shared;
	}

	cLuaTable cLuaTable::LoadFile(const std::string& i_sourcePath, std::string& o_error)
	{
		const std::shared_ptr<sShared> shared = NewShared(i_sourcePath, o_error);
		if (!shared)
		{
			return {};
		}
		// Mode "t" refuses precompiled chunks, whose bytecode Lua does not verify. A failed load
		// leaves its message on the stack, where Run picks it up.
		return Run(shared, luaL_loadfilex(shared->state, i_sourcePath.c_str(), "t"), o_error);
	}

	cLuaTable cLuaTable::LoadText(const std::string& i_text, const std::string& i_name, std::string& o_error)
	{
		const std::shared_ptr<sShared> shared = NewShared(i_name, o_error);
		if (!shared)
		{
			return {};
		}
		// The "=" makes Lua show the name as it stands; without it messages would begin with
		// [string "..."].
		const std::string chunkName = "=" + i_name;
		return Run(
			shared, luaL_loadbufferx(shared->state, i_text.data(), i_text.size(), chunkName.c_str(), "t"), o_error);
	}

	// Expects the loaded chunk on top of the stack, or the loader's message when i_loadStatus is
	// not LUA_OK. The failure paths leave values on the stack, since the state is closed with the
	// last owner of io_shared.
	cLuaTable cLuaTable::Run(std::shared_ptr<sShared> io_shared, const int i_loadStatus, std::string& o_error)
	{
		lua_State* const state = io_shared->state;
		if (i_loadStatus != LUA_OK)
		{
			o_error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "the source could not be loaded";
			return {};
		}
		// The environment: the math library without its random numbers, and nothing else.
		lua_newtable(state);
		// The 0 keeps math from becoming a global of the state. The module table stays on the
		// stack, above the environment and the chunk, for the loop below to edit.
		luaL_requiref(state, LUA_MATHLIBNAME, luaopen_math, 0);
		for (const char* const name : UnrepeatableMathFunctions)
		{
			lua_pushnil(state);
			lua_setfield(state, -2, name);
		}
		lua_setfield(state, -2, LUA_MATHLIBNAME);
		// The first upvalue of a loaded chunk is _ENV, the table in which it looks up its globals.
		// lua_setupvalue pops the environment only when it succeeds, hence the pop on the other
		// path.
		if (!lua_setupvalue(state, -2, 1))
		{
			lua_pop(state, 1);
		}
		LuaLimits::Start(state);
		if (lua_pcall(state, 0, 1, 0) != LUA_OK)
		{
			o_error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "the source failed to run";
			return {};
		}
		// The call asks for exactly one result, so a source that returns nothing leaves nil here
		// and is refused, and further results are dropped.
		if (!lua_istable(state, -1))
		{
			o_error = io_shared->sourceName + ": the source must return a table, not a " + TypeNameAt(state, -1);
			return {};
		}
		const int reference = luaL_ref(state, LUA_REGISTRYINDEX);
		return cLuaTable(std::move(io_shared), reference, "");
	}

	const std::string& cLuaTable::GetError() const
	{
		static const std::string invalid = "the table does not exist";
		return m_shared ? m_shared->error : invalid;
	}

	void cLuaTable::RecordError(const std::string& i_path, const std::string& i_problem) const
	{
		// The first error wins because a failed read returns 0, an empty string or an invalid
		// table, which can cause further errors downstream.
		if (!m_shared || !m_shared->error.empty())
		{
			return;
		}
		m_shared->error = m_shared->sourceName + ": " + (i_path.empty() ? "" : i_path + ": ") + i_problem;
	}

	void cLuaTable::Fail(const std::string& i_problem) const
	{
		RecordError(m_path, i_problem);
	}

	void cLuaTable::Fail(const std::string& i_key, const std::string& i_problem) const
	{
		RecordError(FieldPath(i_key.c_str()), i_problem);
	}

	std::string cLuaTable::FieldPath(const char* const i_key) const
	{
		return m_path.empty() ? std::string(i_key) : m_path + "." + i_key;
	}

	// Item 2 of "states" gives "states[2]", and of the root table "[2]"; the index is Lua's own,
	// counted from 1.
	std::string cLuaTable::ItemPath(const size_t i_index) const
	{
		return (m_path.empty() ? std::string("[") : m_path + "[") + std::to_string(i_index) + "]";
	}

	// The key is noted before its value is known, so an optional key that is absent still counts
	// as asked for. An absent key pushes nil and returns true; false means that nothing was pushed
	// and nothing may be popped.
	bool cLuaTable::PushField(const char* const i_key) const
	{
		if (!m_state)
		{
			return false;
		}
		NoteKey(i_key);
		lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
		lua_getfield(m_state, -1, i_key);
		lua_remove(m_state, -2);
		return true;
	}

	bool cLuaTable::PushItem(const size_t i_index) const
	{
		if (!m_state)
		{
			return false;
		}
		NoteArrayRead();
		lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
		lua_rawgeti(m_state, -1, static_cast<lua_Integer>(i_index));
		lua_remove(m_state, -2);
		return true;
	}

	bool cLuaTable::Has(const char* const i_key) const
	{
		if (!PushField(i_key))
		{
			return false;
		}
		// Only nil counts as absent: a field set to false is there.
		const bool has = !lua_isnil(m_state, -1);
		lua_pop(m_state, 1);
		return has;
	}

	bool cLuaTable::IsOfType(const char* const i_key, const int i_luaType) const
	{
		if (!PushField(i_key))
		{
			return false;
		}
		const bool is = lua_type(m_state, -1) == i_luaType;
		lua_pop(m_state, 1);
		return is;
	}

	bool cLuaTable::IsOfType(const size_t i_index, const int i_luaType) const
	{
		if (!PushItem(i_index))
		{
			return false;
		}
		const bool is = lua_type(m_state, -1) == i_luaType;
		lua_pop(m_state, 1);
		return is;
	}

	size_t cLuaTable::GetLength() const
	{
		if (!m_state)
		{
			return 0;
		}
		NoteArrayRead();
		lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
		// If the items have a nil among them, the length may be that of the part before the gap or
		// reach beyond it.
		const size_t length = lua_rawlen(m_state, -1);
		lua_pop(m_state, 1);
		return length;
	}

	// The Take functions read the value on top of the stack and pop it.
	cLuaTable cLuaTable::TakeTable(const std::string& i_path) const
	{
		if (!lua_istable(m_state, -1))
		{
			RecordError(i_path, std::string("expected a table, got ") + TypeNameAt(m_state, -1));
			lua_pop(m_state, 1);
			return {};
		}
		// luaL_ref pops the table, so both paths leave the stack as it was before the push.
		const int reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
		return cLuaTable(m_shared, reference, i_path);
	}

	double cLuaTable::TakeNumber(const std::string& i_path) const
	{
		double value = 0.0;
		// lua_isnumber would also accept a string such as "12".
		if (lua_type(m_state, -1) != LUA_TNUMBER)
		{
			RecordError(i_path, std::string("expected a number, got ") + TypeNameAt(m_state, -1));
		}
		else
		{
			value = lua_tonumber(m_state, -1);
			// Catches what Lua arithmetic yields without an error, such as 1/0 or 0/0.
			if (!std::isfinite(value))
			{
				RecordError(i_path, "expected a finite number");
				value = 0.0;
			}
		}
		lua_pop(m_state, 1);
		return value;
	}

	int64_t cLuaTable::TakeInteger(const std::string& i_path, const int64_t i_minimum, const int64_t i_maximum) const
	{
		int64_t value = 0;
		const std::string range = " from " + std::to_string(i_minimum) + " to " + std::to_string(i_maximum);
		// The test is of the number's subtype, not its value: 6/2 gives the float 3.0 and is
		// refused, 6//2 gives the integer 3.
		if (!lua_isinteger(m_state, -1))
		{
			RecordError(i_path,
				"expected an integer" + range + ", got " +
					(lua_type(m_state, -1) == LUA_TNUMBER ? std::string("a float") : TypeNameAt(m_state, -1)));
		}
		else
		{
			value = lua_tointeger(m_state, -1);
			if (value < i_minimum || value > i_maximum)
			{
				RecordError(i_path, "expected an integer" + range + ", got " + std::to_string(value));
				// 0 may itself lie outside the range: with 1 to 8, a 9 records an error and
				// returns 0. The result can be relied on only once HasError is false.
				value = 0;
			}
		}
		lua_pop(m_state, 1);
		return value;
	}

	std::string cLuaTable::TakeString(const std::string& i_path) const
	{
		std::string value;
		if (lua_type(m_state, -1) != LUA_TSTRING)
		{
			RecordError(i_path, std::string("expected a string, got ") + TypeNameAt(m_state, -1));
		}
		else
		{
			size_t length = 0;
			// The type was checked first because lua_tolstring would turn a number into a string
			// in place. Taking the length keeps zero bytes inside the text.
			const char* const text = lua_tolstring(m_state, -1, &length);
			value.assign(text, length);
		}
		lua_pop(m_state, 1);
		return value;
	}

	// A failed lookup gives an invalid table, whose own getters return empty values without
	// touching Lua, so a builder can read on through it.
	cLuaTable cLuaTable::GetTable(const char* const i_key) const
	{
		return PushField(i_key) ? TakeTable(FieldPath(i_key)) : cLuaTable();
	}

	cLuaTable cLuaTable::GetTable(const size_t i_index) const
	{
		return PushItem(i_index) ? TakeTable(ItemPath(i_index)) : cLuaTable();
	}

	double cLuaTable::GetNumber(const char* const i_key) const
	{
		return PushField(i_key) ? TakeNumber(FieldPath(i_key)) : 0.0;
	}

	double cLuaTable::GetNumber(const size_t i_index) const
	{
		return PushItem(i_index) ? TakeNumber(ItemPath(i_index)) : 0.0;
	}

	double cLuaTable::GetNumber(const char* const i_key, const double i_default) const
	{
		// The default replaces only nil; a value of the wrong type is still an error and gives 0.
		return Has(i_key) ? GetNumber(i_key) : i_default;
	}

	int64_t cLuaTable::GetInteger(const char* const i_key, const int64_t i_minimum, const int64_t i_maximum) const
	{
		return PushField(i_key) ? TakeInteger(FieldPath(i_key), i_minimum, i_maximum) : 0;
	}

	int64_t cLuaTable::GetInteger(const size_t i_index, const int64_t i_minimum, const int64_t i_maximum) const
	{
		return PushItem(i_index) ? TakeInteger(ItemPath(i_index), i_minimum, i_maximum) : 0;
	}

	bool cLuaTable::GetBoolean(const char* const i_key) const
	{
		if (!PushField(i_key))
		{
			return false;
		}
		bool value = false;
		if (!lua_isboolean(m_state, -1))
		{
			RecordError(FieldPath(i_key), std::string("expected a boolean, got ") + TypeNameAt(m_state, -1));
		}
		else
		{
			value = lua_toboolean(m_state, -1) != 0;
		}
		lua_pop(m_state, 1);
		return value;
	}

	bool cLuaTable::GetBoolean(const char* const i_key, const bool i_default) const
	{
		return Has(i_key) ? GetBoolean(i_key) : i_default;
	}

	std::string cLuaTable::GetString(const char* const i_key) const
	{
		return PushField(i_key) ? TakeString(FieldPath(i_key)) : std::string();
	}

	std::string cLuaTable::GetString(const size_t i_index) const
	{
		return PushItem(i_index) ? TakeString(ItemPath(i_index)) : std::string();
	}

	void cLuaTable::NoteKey(const char* const i_key) const
	{
		// Looked up by index each time, since reads may move its entries as it grows.
		std::vector<std::string>& keys = m_shared->reads[m_read].keys;
		if (std::find(keys.begin(), keys.end(), i_key) == keys.end())
		{
			keys.emplace_back(i_key);
		}
	}

	void cLuaTable::NoteArrayRead() const
	{
		m_shared->reads[m_read].isArrayRead = true;
	}

	std::string cLuaTable::FindUnknownKey(const sRead& i_read, const bool i_onlyMisspelt) const
	{
		lua_rawgeti(m_state, LUA_REGISTRYINDEX, i_read.reference);
		const auto length = static_cast<lua_Integer>(lua_rawlen(m_state, -1));
		const std::string itemsPath = i_read.path.empty() ? std::string("[") : i_read.path + "[";
		std::string message;
		lua_pushnil(m_state);
		while (message.empty() && lua_next(m_state, -2) != 0)
		{
			// Drops the value and keeps the key, which lua_next needs to find the following one.
			lua_pop(m_state, 1);
			// lua_tostring would turn a number key into a string under lua_next's feet.
			if (lua_type(m_state, -1) == LUA_TSTRING)
			{
				const std::string key = lua_tostring(m_state, -1);
				if (std::find(i_read.keys.begin(), i_read.keys.end(), key) != i_read.keys.end())
				{
					continue;
				}
				const std::string nearest = FindNearestName(key, i_read.keys);
				if (i_onlyMisspelt && nearest.empty())
				{
					continue;
				}
				message = (i_read.path.empty() ? key : i_read.path + "." + key) + ": unknown key" +
					(nearest.empty() ? "" : " (did you mean " + nearest + "?)");
			}
			else if (!i_onlyMisspelt &&
				(!i_read.isArrayRead || !lua_isinteger(m_state, -1) || lua_tointeger(m_state, -1) < 1 ||
					lua_tointeger(m_state, -1) > length))
			{
				// Once the array part was read, all keys from 1 to the length pass, whether or not
				// each item was fetched. With three items, 4 is reported as "[4]" and 1.5 as
				// "[number key]".
				const std::string key = lua_isinteger(m_state, -1) ? std::to_string(lua_tointeger(m_state, -1))
																   : std::string(TypeNameAt(m_state, -1)) + " key";
				message = itemsPath + key + "]: unknown key";
			}
		}
		// A loop that ran to its end leaves only the table, as lua_next popped the last key; one
		// stopped by a message leaves the key as well.
		lua_pop(m_state, message.empty() ? 1 : 2);
		return message;
	}

	bool cLuaTable::RefuseUnknownKeys(const bool i_onlyMisspelt) const
	{
		if (!m_state)
		{
			return false;
		}
		for (const sRead& read : m_shared->reads)
		{
			const std::string message = FindUnknownKey(read, i_onlyMisspelt);
			if (!message.empty())
			{
				// Set directly because RecordError would keep an earlier error: after a failed
				// build, a misspelt key replaces the message it may have caused.
				m_shared->error = m_shared->sourceName + ": " + message;
				return false;
			}
		}
		return true;
	}

	void cLuaTable::Warn(const std::string& i_warning) const
	{
		if (m_shared)
		{
			m_shared->warnings.push_back(m_shared->sourceName + ": " + i_warning);
		}
	}

	const std::vector<std::string>& cLuaTable::GetWarnings() const
	{
		static const std::vector<std::string> none;
		return m_shared ? m_shared->warnings : none;
	}
}
