// SettingsBlock: keeps what a player changes in the game (its options screen) in the user settings file, as a block
// of lines between two marker lines at the end of the file. Each write replaces the block whole, or adds it the first
// time; every byte outside it stays as the player wrote it (comments, their own keys, their order). The block holds
// the keys written to it so far: a write sets the keys it is given and keeps the block's others.
//
// Lua runs the file from top to bottom, so a key the block sets wins over the player's own earlier line for the same
// key (for "keys" the whole table: the block holds every action's keys). The block may hold the engine's keys
// (volume, fullscreen, verticalSync, frameRateLimit, resolutionWidth, resolutionHeight and keys) and any key of the
// game's, each a boolean, a number or a string, "keys" a table of lists of names by action. The writer alone
// spells what goes in: a name that is not a plain Lua name is refused, and strings are quoted and escaped.
//
// A damaged block (a marker missing, two blocks) is written again as one block, with one line; the lines of a start
// marker without an end are the block's. The file is replaced whole (AtomicFile): a write that fails leaves it as it
// was, with one line naming the file and why. It does not change what Settings read at start-up: the next start
// reads the new file. Any thread; writes are taken one at a time.
#pragma once

#include <Platform/cOutcome.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvik::Settings
{
	inline constexpr const char* BlockStartLine =
		"-- <<< options set in the game: it rewrites the lines down to the end marker; write your own above >>>";
	inline constexpr const char* BlockEndLine = "-- <<< end of the options set in the game >>>";

	// The keys to set in the block. Each Set replaces an earlier one of the same name.
	class cBlockChanges
	{
	public:
		// An action's names: keys by KeyNames' names, pad controls as replays name them.
		using tKeys = std::vector<std::pair<std::string, std::vector<std::string>>>;

		void SetBool(const std::string& i_name, bool i_value);
		// A whole number is written as a Lua integer, so that keys that take integers read it.
		void SetNumber(const std::string& i_name, double i_value);
		void SetString(const std::string& i_name, const std::string& i_value);
		// The whole "keys" table.
		void SetKeys(const tKeys& i_keys);

		// A value in the block: one of the three kinds, or the "keys" table.
		struct sValue
		{
			enum class eKind
			{
				Boolean,
				Integer,
				Number,
				String,
				Keys
			};
			eKind kind = eKind::Boolean;
			bool boolean = false;
			long long integer = 0;
			double number = 0.0;
			std::string text = {};
			tKeys keys = {};
		};
		// By name, in the order the block writes them.
		using tValues = std::map<std::string, sValue>;
		const tValues& GetValues() const { return m_values; }
		// Sets each of i_values over the ones here.
		void SetAll(const tValues& i_values);

	private:
		tValues m_values;
	};

	// Writes i_changes into the block of the user settings file (Locations::SettingsFile), making its folder if
	// needed. A failure is logged in one line, which o_problem (when not null) also gets for the screen.
	cOutcome WriteBlock(const cBlockChanges& i_changes, std::string* o_problem = nullptr);
	// WriteBlock into the file at i_path.
	cOutcome WriteBlockTo(const std::string& i_path, const cBlockChanges& i_changes, std::string* o_problem = nullptr);

	// The file's text i_text with its block replaced by one holding i_changes over the block's values; false with
	// o_problem when a change cannot be written. o_repair says what was damaged, empty when nothing was.
	bool ReplaceBlock(std::string_view i_text, const cBlockChanges& i_changes, std::string& o_text,
		std::string& o_repair, std::string& o_problem);
	// A string as a Lua literal that reads back as the same bytes.
	std::string QuoteForLua(std::string_view i_text);
}
