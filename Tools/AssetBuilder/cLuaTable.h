// cLuaTable: read access to the table an asset source returns. An asset source is a Lua chunk
// that returns one table (`return { ... }`); it runs as text only, in an empty environment with
// only the math library less its random numbers, so it can compute but cannot touch files or
// the process, and one source always gives the same asset. Like the user's settings it runs
// within limits of instructions, memory and processor time (LuaLimits).
//
// Every read that fails records one error naming the source file and the field's path
// ("player.lua: vertices[3].color: expected an integer from 0 to 255, got 300"); later reads
// keep the first error. Builders read everything, then ask HasError once.
//
// The table remembers every key a builder asked for, in each of its tables; a key the source gives
// that no builder asked for is a mistake (a misspelt "colour" would otherwise build a white mesh),
// which RefuseUnknownKeys reports after the build. Single-threaded.
#pragma once

#include <Application/LuaLimits.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace brenvik::Assets
{
	class cLuaTable
	{
	public:
		// Runs the chunk in i_sourcePath. On failure the returned table is invalid and
		// o_error says why.
		static cLuaTable LoadFile(const std::string& i_sourcePath, std::string& o_error);
		// The same for source text in memory; i_name stands for the file in messages.
		static cLuaTable LoadText(const std::string& i_text, const std::string& i_name, std::string& o_error);

		bool IsValid() const { return m_state != nullptr; }
		bool HasError() const { return !m_shared || !m_shared->error.empty(); }
		const std::string& GetError() const;
		// Records a builder's own problem about this table, in the same form.
		void Fail(const std::string& i_problem) const;
		void Fail(const std::string& i_key, const std::string& i_problem) const;

		bool Has(const char* i_key) const;
		// The length of the array part (#t).
		size_t GetLength() const;

		cLuaTable GetTable(const char* i_key) const;
		cLuaTable GetTable(size_t i_index) const;
		double GetNumber(const char* i_key) const;
		double GetNumber(size_t i_index) const;
		// An integer in [i_minimum, i_maximum]; a float is refused.
		int64_t GetInteger(const char* i_key, int64_t i_minimum, int64_t i_maximum) const;
		int64_t GetInteger(size_t i_index, int64_t i_minimum, int64_t i_maximum) const;
		bool GetBoolean(const char* i_key) const;
		std::string GetString(const char* i_key) const;
		std::string GetString(size_t i_index) const;
		// The value of an optional field, or i_default when the field is nil.
		double GetNumber(const char* i_key, double i_default) const;
		bool GetBoolean(const char* i_key, bool i_default) const;

		// The path of this table inside the source, for messages ("states[2]").
		const std::string& GetPath() const { return m_path; }
		// Whether the value at i_key or i_index is of Lua type i_luaType (LUA_TNUMBER, ...).
		bool IsOfType(const char* i_key, int i_luaType) const;
		bool IsOfType(size_t i_index, int i_luaType) const;
		// After a build: makes the first key of a table read that was never asked for the error,
		// with the nearest key that was ("box.colour: unknown key (did you mean color?)"); false
		// when there was one. With i_onlyMisspelt only a key near a known one counts (a failed
		// build stopped reading part way, so other unread keys prove nothing).
		bool RefuseUnknownKeys(bool i_onlyMisspelt = false) const;
		// Keeps a builder's warning about this source, naming the source file, for the caller to
		// show once the build has succeeded.
		void Warn(const std::string& i_warning) const;
		const std::vector<std::string>& GetWarnings() const;

	private:
		struct sRead
		{
			int reference = 0;
			std::string path;
			std::vector<std::string> keys;
			bool isArrayRead = false;
		};
		struct sShared
		{
			~sShared();
			lua_State* state = nullptr;
			LuaLimits::sBudget budget;
			std::string sourceName;
			std::string error;
			std::vector<std::string> warnings;
			// One entry per Lua table read, in the order the builder first reached it.
			std::vector<sRead> reads;
			std::map<const void*, size_t> readOfTable;
		};

		cLuaTable() = default;
		// Null with o_error set when there is no memory for the state.
		static std::shared_ptr<sShared> NewShared(const std::string& i_sourceName, std::string& o_error);
		cLuaTable(std::shared_ptr<sShared> i_shared, int i_reference, std::string i_path);
		static cLuaTable Run(std::shared_ptr<sShared> io_shared, int i_loadStatus, std::string& o_error);

		// Pushes this table's field, or nothing when the table is invalid; the caller pops.
		bool PushField(const char* i_key) const;
		bool PushItem(size_t i_index) const;
		cLuaTable TakeTable(const std::string& i_path) const;
		double TakeNumber(const std::string& i_path) const;
		int64_t TakeInteger(const std::string& i_path, int64_t i_minimum, int64_t i_maximum) const;
		std::string TakeString(const std::string& i_path) const;
		std::string FieldPath(const char* i_key) const;
		std::string ItemPath(size_t i_index) const;
		void RecordError(const std::string& i_path, const std::string& i_problem) const;
		void NoteKey(const char* i_key) const;
		void NoteArrayRead() const;
		// The message for the first key of i_read not asked for, or empty.
		std::string FindUnknownKey(const sRead& i_read, bool i_onlyMisspelt) const;

		std::shared_ptr<sShared> m_shared;
		lua_State* m_state = nullptr;
		int m_reference = 0;
		size_t m_read = 0;
		std::string m_path;
	};
}
