/*
 * Writes options changed during the game into one marked block at the end of the settings file and
 * keeps the lines outside it. Under one lock, a write reads the file, cuts it at the markers and
 * runs the old block's lines as Lua in a limited state to get their values back. It lays the new
 * changes over those values, formats the result as Lua assignments and replaces the file whole.
 * Damaged markers and unreadable block lines do not stop it; they go into a repair text, logged
 * after success.
 */
#include "SettingsBlock.h"

#include "LuaLimits.h"
#include "Settings.h"

#include <Platform/AtomicFile.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/Os.h>

#include <lua.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>

namespace brenvik::Settings
{
	namespace
	{
		using sValue = cBlockChanges::sValue;
		using eKind = sValue::eKind;

		// These have the shape of a name but can't be assigned to: a line "end = true" would be a
		// syntax error that keeps the whole chunk from loading.
		constexpr const char* LuaReservedWords[] = {"and", "break", "do", "else", "elseif", "end", "false", "for",
			"function", "goto", "if", "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until",
			"while"};

		// A name Lua takes as it stands on the left of an assignment, so that no name can write code.
		bool IsLuaName(const std::string_view i_name)
		{
			const auto isLetter = [](const char i_c)
			{
				return (i_c >= 'a' && i_c <= 'z') || (i_c >= 'A' && i_c <= 'Z') || i_c == '_';
			};
			if (i_name.empty() || !isLetter(i_name.front()))
			{
				return false;
			}
			for (const char c : i_name)
			{
				if (!isLetter(c) && !(c >= '0' && c <= '9'))
				{
					return false;
				}
			}
			return std::find(std::begin(LuaReservedWords), std::end(LuaReservedWords), i_name) ==
				std::end(LuaReservedWords);
		}

		// Whether a line, without its line end and trailing blanks, is i_marker.
		bool IsMarker(std::string_view i_line, const std::string_view i_marker)
		{
			// "\r" goes too, so a file saved with Windows line ends keeps its markers. Blanks in
			// front stay: an indented marker is an ordinary line.
			while (!i_line.empty() &&
				(i_line.back() == '\n' || i_line.back() == '\r' || i_line.back() == ' ' || i_line.back() == '\t'))
			{
				i_line.remove_suffix(1);
			}
			return i_line == i_marker;
		}

		// The file cut into what lies outside the blocks, kept byte for byte, and the blocks' lines in order.
		struct sSplit
		{
			std::string outside;
			std::string blocks;
			size_t blockCount = 0;
			bool hasStrayEnd = false;
			bool hasOpenBlock = false;
		};

		// Marker lines go to neither part, as FormatBlock writes new ones. Lines of several blocks
		// are joined in file order, so a later block's value wins when they run. After a start
		// marker without an end, everything down to the next marker or the end of the text counts
		// as the block's.
		sSplit SplitAtMarkers(const std::string_view i_text)
		{
			sSplit split;
			bool isInside = false;
			for (size_t start = 0; start < i_text.size();)
			{
				// For a last line without "\n", find gives npos, the minimum is size() - 1, and
				// adding 1 gives size(). "a\nbc" is cut into [0, 2) and [2, 4).
				const size_t end = std::min(i_text.find('\n', start), i_text.size() - 1) + 1;
				const std::string_view line = i_text.substr(start, end - start);
				start = end;
				if (IsMarker(line, BlockStartLine))
				{
					// A start inside a block ends the one before it, which had no end marker.
					split.hasOpenBlock = split.hasOpenBlock || isInside;
					isInside = true;
					++split.blockCount;
				}
				else if (IsMarker(line, BlockEndLine))
				{
					split.hasStrayEnd = split.hasStrayEnd || !isInside;
					isInside = false;
				}
				else
				{
					std::string& part = isInside ? split.blocks : split.outside;
					part.append(line);
					if (isInside && line.back() != '\n')
					{
						part.push_back('\n');
					}
				}
			}
			split.hasOpenBlock = split.hasOpenBlock || isInside;
			return split;
		}

		// Empty for undamaged markers, which WriteBlockTo takes as nothing to log.
		std::string DescribeDamage(const sSplit& i_split)
		{
			std::string damage;
			const auto add = [&damage](const char* const i_what)
			{
				damage += (damage.empty() ? "" : ", ") + std::string(i_what);
			};
			if (i_split.blockCount > 1)
			{
				add("more than one block of the options set in the game");
			}
			if (i_split.hasOpenBlock)
			{
				add("a start marker of the options set in the game without its end marker");
			}
			if (i_split.hasStrayEnd)
			{
				add("an end marker of the options set in the game without its start marker");
			}
			return damage;
		}

		// The list on top of the stack when it holds strings alone, into o_names.
		bool ReadNameList(lua_State* const i_state, std::vector<std::string>& o_names)
		{
			if (!lua_istable(i_state, -1))
			{
				return false;
			}
			// An empty list succeeds with no names. Fields outside positions 1 to the raw length
			// are not looked at.
			const lua_Unsigned length = lua_rawlen(i_state, -1);
			for (lua_Unsigned position = 1; position <= length; ++position)
			{
				lua_rawgeti(i_state, -1, static_cast<lua_Integer>(position));
				size_t size = 0;
				// The type is checked first because lua_tolstring also converts numbers, and {1,
				// 2} would pass as a list of names.
				const char* const text =
					lua_type(i_state, -1) == LUA_TSTRING ? lua_tolstring(i_state, -1, &size) : nullptr;
				if (text != nullptr)
				{
					o_names.emplace_back(text, size);
				}
				lua_pop(i_state, 1);
				if (text == nullptr)
				{
					return false;
				}
			}
			return true;
		}

		// The "keys" table on top: each action named by a string with a list of names.
		void ReadKeysTable(lua_State* const i_state, cBlockChanges::tKeys& o_keys)
		{
			lua_pushnil(i_state);
			while (lua_next(i_state, -2) != 0)
			{
				std::vector<std::string> names;
				// The key's type is checked before lua_tostring, which would change a number key
				// in place and confuse lua_next. An action whose list is refused is dropped alone.
				if (lua_type(i_state, -2) == LUA_TSTRING && ReadNameList(i_state, names))
				{
					o_keys.emplace_back(lua_tostring(i_state, -2), std::move(names));
				}
				lua_pop(i_state, 1);
			}
			// lua_next promises no order; sorting gives the same text for the same keys.
			std::sort(o_keys.begin(), o_keys.end());
		}

		// The value on top, the field i_name of the block; what the block cannot write again (another kind, "keys"
		// that is no table, a number that is not finite) is left out, so that it cannot fail every later write.
		void ReadBlockValue(lua_State* const i_state, const std::string& i_name, cBlockChanges::tValues& io_values)
		{
			sValue value;
			const int type = lua_type(i_state, -1);
			// Both sides must agree: "volume = {}" and "keys = 5" return here.
			if ((i_name == "keys") != (type == LUA_TTABLE) ||
				(type == LUA_TNUMBER && !std::isfinite(static_cast<double>(lua_tonumber(i_state, -1)))))
			{
				return;
			}
			if (type == LUA_TBOOLEAN)
			{
				value = {.kind = eKind::Boolean, .boolean = lua_toboolean(i_state, -1) != 0};
			}
			else if (type == LUA_TNUMBER && lua_isinteger(i_state, -1))
			{
				// Kept apart from Number because a double can't hold every integer above 2^53.
				value = {.kind = eKind::Integer, .integer = static_cast<long long>(lua_tointeger(i_state, -1))};
			}
			else if (type == LUA_TNUMBER)
			{
				value = {.kind = eKind::Number, .number = static_cast<double>(lua_tonumber(i_state, -1))};
			}
			else if (type == LUA_TSTRING)
			{
				size_t size = 0;
				const char* const text = lua_tolstring(i_state, -1, &size);
				value = {.kind = eKind::String, .text = std::string(text, size)};
			}
			else if (type == LUA_TTABLE)
			{
				value.kind = eKind::Keys;
				ReadKeysTable(i_state, value.keys);
			}
			else
			{
				return;
			}
			io_values[i_name] = std::move(value);
		}

		// Runs the blocks' lines on their own, in a table of their own, and reads back what they set. Only calls
		// that raise no Lua error read the table, so no jump skips a destructor.
		bool RunBlocks(lua_State* const io_state, const std::string& i_lines, cBlockChanges::tValues& o_values,
			std::string& o_problem)
		{
			// The lines' globals become fields of the local _ENV, so "volume = 0.5" sets
			// _ENV.volume, and the chunk hands that table back. The line break before "return"
			// keeps a comment on the last line from swallowing it.
			const std::string chunk = "local _ENV <const> = {}\n" + i_lines + "\nreturn _ENV\n";
			// Mode "t" refuses precompiled chunks.
			int status = luaL_loadbufferx(io_state, chunk.data(), chunk.size(), "=block", "t");
			if (status == LUA_OK)
			{
				status = lua_pcall(io_state, 0, 1, 0);
			}
			if (status != LUA_OK)
			{
				const char* const message = lua_tostring(io_state, -1);
				o_problem = message != nullptr ? message : "(error object is not a string)";
				return false;
			}
			// A line such as "do return 1 end" can end the chunk with something other than the
			// table. At its deepest the walk below needs five slots above it: a field's key and
			// value, an action and its list, and one name.
			if (!lua_istable(io_state, -1) || !lua_checkstack(io_state, 6))
			{
				o_problem = "its lines set no table of values";
				return false;
			}
			lua_pushnil(io_state);
			while (lua_next(io_state, -2) != 0)
			{
				// A field such as _ENV["my key"] is passed over, since FormatBlock would refuse
				// the whole block for it.
				if (lua_type(io_state, -2) == LUA_TSTRING && IsLuaName(lua_tostring(io_state, -2)))
				{
					ReadBlockValue(io_state, lua_tostring(io_state, -2), o_values);
				}
				lua_pop(io_state, 1);
			}
			return true;
		}

		// The values the blocks' lines set, within the limits the settings file runs in.
		bool ReadBlockValues(const std::string& i_lines, cBlockChanges::tValues& o_values, std::string& o_problem)
		{
			LuaLimits::sBudget budget{{.instructions = 1000000, .bytes = size_t{64} << 20, .processorSeconds = 1.0}};
			lua_State* const state = LuaLimits::NewState(budget);
			if (state == nullptr)
			{
				o_problem = "there is not enough memory for Lua to read them";
				return false;
			}
			LuaLimits::Start(state);
			bool isRead = false;
			// A string or container that can't grow throws; catching it here lets lua_close still
			// run.
			try
			{
				isRead = RunBlocks(state, i_lines, o_values, o_problem);
			}
			catch (const std::bad_alloc&)
			{
				o_problem = "there is not enough memory to keep them";
			}
			lua_close(state);
			return isRead;
		}

		// Writes text that Lua reads as an equal number: 60.0 becomes "60" and 0.5 stays "0.5".
		bool FormatNumber(const double i_value, std::string& o_text)
		{
			if (!std::isfinite(i_value))
			{
				return false;
			}
			// Integers as Lua integers: a key such as frameRateLimit refuses a float.
			if (i_value == std::trunc(i_value) && std::fabs(i_value) < 9.0e18)
			{
				// The bound of 9.0e18 lies below the largest long long, about 9.22e18, so the cast
				// can't overflow.
				o_text = std::to_string(static_cast<long long>(i_value));
				return true;
			}
			char text[32];
			// Gives the shortest text that reads back as the same double, whatever the locale. No
			// terminating zero is written, so the length comes from result.ptr.
			const std::to_chars_result result = std::to_chars(std::begin(text), std::end(text), i_value);
			o_text.assign(text, result.ptr);
			return true;
		}

		// The right side of "name = ", or false with o_problem.
		bool FormatValue(const std::string& i_name, const sValue& i_value, std::string& o_text, std::string& o_problem)
		{
			switch (i_value.kind)
			{
			case eKind::Boolean: o_text = i_value.boolean ? "true" : "false"; return true;
			case eKind::Integer: o_text = std::to_string(i_value.integer); return true;
			case eKind::String: o_text = QuoteForLua(i_value.text); return true;
			case eKind::Number:
				if (!FormatNumber(i_value.number, o_text))
				{
					o_problem = i_name + " is not a finite number";
					return false;
				}
				return true;
			case eKind::Keys:
				// One action to a line, such as jump = {"Space"}, while an action that is no Lua
				// name, such as "end", becomes ["end"].
				o_text = "{\n";
				for (const auto& [action, names] : i_value.keys)
				{
					o_text += "\t" + (IsLuaName(action) ? action : "[" + QuoteForLua(action) + "]") + " = {";
					for (size_t i = 0; i < names.size(); ++i)
					{
						o_text += (i == 0 ? "" : ", ") + QuoteForLua(names[i]);
					}
					o_text += "},\n";
				}
				o_text += "}";
				return true;
			}
			return false;
		}

		bool FormatBlock(const cBlockChanges::tValues& i_values, std::string& o_block, std::string& o_problem)
		{
			o_block = std::string(BlockStartLine) + "\n";
			for (const auto& [name, value] : i_values)
			{
				// The setters take any name, so it is judged here: one bad name, or "keys" holding
				// anything but a key table, fails the whole write.
				if (!IsLuaName(name) || (name == "keys") != (value.kind == eKind::Keys))
				{
					o_problem = "\"" + name + "\" is not a name the game's options may set";
					return false;
				}
				std::string text;
				if (!FormatValue(name, value, text, o_problem))
				{
					return false;
				}
				o_block += name + " = " + text + "\n";
			}
			o_block += std::string(BlockEndLine) + "\n";
			return true;
		}

		// The file's text, empty when there is none; false with o_problem when it cannot be read.
		bool ReadCurrentFile(const std::string& i_path, std::string& o_text, std::string& o_problem)
		{
			// No file yet is a success that leaves o_text as the caller passed it.
			if (!Os::DoesPathExist(i_path.c_str()))
			{
				return true;
			}
			if (!Os::IsRegularFile(i_path.c_str()))
			{
				o_problem = "it is not a regular file";
				return false;
			}
			sFileContents contents;
			if (!Os::ReadWholeFileUpTo(i_path.c_str(), LargestFile, contents, &o_problem))
			{
				return false;
			}
			o_text.assign(reinterpret_cast<const char*>(contents.data), contents.size);
			contents.Free();
			return true;
		}

		// Writes the new text whole; a failure with o_problem.
		cOutcome WriteFileText(
			const std::string& i_path, const cBlockChanges& i_changes, std::string& o_repair, std::string& o_problem)
		{
			// The order matters: the text is built and measured before a folder is made, and the
			// file is replaced last, so a refusal before that leaves the old file as it was.
			std::string text;
			if (!ReadCurrentFile(i_path, text, o_problem))
			{
				return Outcomes::Failure;
			}
			std::string written;
			if (!ReplaceBlock(text, i_changes, written, o_repair, o_problem))
			{
				return Outcomes::Failure;
			}
			// The next start would refuse it.
			if (written.size() > LargestFile)
			{
				o_problem =
					"it would be larger than the " + std::to_string(LargestFile) + " bytes a settings file may have";
				return Outcomes::Failure;
			}
			if (!Locations::MakeFoldersFor(i_path))
			{
				o_problem = "its folder can't be made";
				return Outcomes::Failure;
			}
			return AtomicFile::Write(i_path.c_str(), written.data(), written.size(), &o_problem);
		}
	}

	void cBlockChanges::SetBool(const std::string& i_name, const bool i_value)
	{
		m_values[i_name] = {.kind = sValue::eKind::Boolean, .boolean = i_value};
	}

	// NaN and infinity are taken here and fail only in FormatNumber, when the block is written.
	void cBlockChanges::SetNumber(const std::string& i_name, const double i_value)
	{
		m_values[i_name] = {.kind = sValue::eKind::Number, .number = i_value};
	}

	void cBlockChanges::SetString(const std::string& i_name, const std::string& i_value)
	{
		m_values[i_name] = {.kind = sValue::eKind::String, .text = i_value};
	}

	// Replaces the "keys" value whole: an action in the file's block that i_keys lacks is gone
	// after the merge.
	void cBlockChanges::SetKeys(const tKeys& i_keys)
	{
		m_values["keys"] = {.kind = sValue::eKind::Keys, .keys = i_keys};
	}

	void cBlockChanges::SetAll(const tValues& i_values)
	{
		for (const auto& [name, value] : i_values)
		{
			m_values[name] = value;
		}
	}

	// Escaping line breaks also keeps a value on one line, so no text can form a line that
	// IsMarker takes for a marker.
	std::string QuoteForLua(const std::string_view i_text)
	{
		std::string quoted = "\"";
		for (const char c : i_text)
		{
			// Where char is signed, a UTF-8 byte such as 0xC3 would be negative, hence below 0x20,
			// and be escaped without this cast.
			const unsigned char byte = static_cast<unsigned char>(c);
			if (c == '"' || c == '\\')
			{
				quoted += '\\';
				quoted += c;
			}
			else if (c == '\n')
			{
				quoted += "\\n";
			}
			else if (byte < 0x20 || byte == 0x7f)
			{
				// Three digits, so that a digit after it is not read as part of it.
				char escape[8];
				// A tab before "1" gives "\0091"; the shorter "\91" would be read as "[".
				std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(byte));
				quoted += escape;
			}
			else
			{
				quoted += c;
			}
		}
		return quoted + "\"";
	}

	// The block moves to the end, so its assignments run after the hand-written ones and win over
	// them.
	bool ReplaceBlock(const std::string_view i_text, const cBlockChanges& i_changes, std::string& o_text,
		std::string& o_repair, std::string& o_problem)
	{
		const sSplit split = SplitAtMarkers(i_text);
		o_repair = DescribeDamage(split);
		cBlockChanges merged;
		cBlockChanges::tValues earlier;
		std::string unreadable;
		// When the lines fail to load or run, earlier stays empty and the write goes on with the
		// new changes alone.
		if (!ReadBlockValues(split.blocks, earlier, unreadable))
		{
			o_repair += (o_repair.empty() ? "" : ", ") + std::string("options set in the game that can't be read (") +
				unreadable + "), which are left out";
		}
		// The file's values first, then the changes: a block with volume 0.5 and muted true,
		// changed by volume 0.8, keeps muted and gets 0.8.
		merged.SetAll(earlier);
		merged.SetAll(i_changes.GetValues());
		std::string block;
		if (!FormatBlock(merged.GetValues(), block, o_problem))
		{
			return false;
		}
		o_text = split.outside;
		// Otherwise the start marker would join the last line and not be found at the next write.
		if (!o_text.empty() && o_text.back() != '\n')
		{
			o_text += '\n';
		}
		o_text += block;
		return true;
	}

	// On failure o_problem, which may be null, gets the logged line; on success it is left alone.
	cOutcome WriteBlockTo(const std::string& i_path, const cBlockChanges& i_changes, std::string* const o_problem)
	{
		static std::mutex s_writing;
		// Held from the read to the write: two threads that both read the old file would otherwise
		// each add only their own change, and the later write would lose the earlier one.
		const std::lock_guard lock(s_writing);
		std::string repair;
		std::string problem;
		if (const cOutcome outcome = WriteFileText(i_path, i_changes, repair, problem); !outcome)
		{
			const std::string line =
				"The options set in the game can't be kept in the user settings file " + i_path + ": " + problem;
			Log::WriteError("%s", line.c_str());
			if (o_problem != nullptr)
			{
				*o_problem = line;
			}
			return outcome;
		}
		if (!repair.empty())
		{
			Log::Write("The user settings file %s held %s; they are written again as one block", i_path.c_str(),
				repair.c_str());
		}
		return Outcomes::Success;
	}

	cOutcome WriteBlock(const cBlockChanges& i_changes, std::string* const o_problem)
	{
		return WriteBlockTo(Locations::SettingsFile(), i_changes, o_problem);
	}
}
