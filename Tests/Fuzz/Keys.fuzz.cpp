// Any "keys" table, as settings.ini's entries reach cActionMap::ApplyKeySettings, judged against
// the game's eight actions: every action keeps at least one key, each of them named, and the log
// stays short however many entries are wrong.
//
// An input is lines, one entry each: "ACTION: ITEM ITEM ..." is a list (an ITEM starting with '#'
// is a number, any other a key name), "ACTION" alone a value that is no list, and an ACTION in
// brackets ("[1]") a field that is not a string. A field given twice is the last of them, as in Lua.
#include "FuzzSupport.h"

#include <Application/cActionMap.h>
#include <Application/KeyNames.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
	using namespace brenvik;

	std::vector<std::string_view> SplitWords(std::string_view i_text)
	{
		std::vector<std::string_view> words;
		while (!i_text.empty())
		{
			const size_t start = i_text.find_first_not_of(' ');
			if (start == std::string_view::npos)
			{
				break;
			}
			i_text.remove_prefix(start);
			const size_t end = std::min(i_text.find(' '), i_text.size());
			words.push_back(i_text.substr(0, end));
			i_text.remove_prefix(end);
		}
		return words;
	}

	Settings::sKeysEntry ReadEntry(const std::string_view i_line)
	{
		Settings::sKeysEntry entry;
		const size_t colon = i_line.find(':');
		entry.action = std::string(i_line.substr(0, colon));
		entry.isActionNamed = !entry.action.starts_with('[');
		entry.isList = colon != std::string_view::npos;
		entry.valueType = entry.isList ? "table" : "string";
		if (!entry.isList)
		{
			return entry;
		}
		for (const std::string_view word : SplitWords(i_line.substr(colon + 1)))
		{
			const bool isNumber = word.starts_with('#');
			entry.items.push_back({isNumber ? "number" : "string", isNumber ? std::string() : std::string(word)});
		}
		return entry;
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("keys", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
	std::vector<Settings::sKeysEntry> entries;
	while (!text.empty())
	{
		const size_t end = std::min(text.find('\n'), text.size());
		Settings::sKeysEntry entry = ReadEntry(text.substr(0, end));
		text.remove_prefix(std::min(end + 1, text.size()));
		// A Lua table holds a field once, the last one given for it.
		const auto same = std::find_if(entries.begin(), entries.end(),
			[&entry](const Settings::sKeysEntry& i_other) { return i_other.action == entry.action; });
		if (same != entries.end())
		{
			*same = std::move(entry);
			continue;
		}
		entries.push_back(std::move(entry));
	}
	using Application::Keyboard::eKey;
	// The game's actions, one default key each.
	constexpr std::pair<const char*, eKey> Defaults[] = {{"left", eKey::Left}, {"right", eKey::Right},
		{"jump", eKey::Space}, {"restart", eKey::R}, {"pause", eKey::P}, {"quit", eKey::Escape}, {"mute", eKey::M},
		{"ghost", eKey::G}};
	constexpr size_t ActionCount = std::size(Defaults);
	Application::cActionMap actions;
	for (const auto& [name, key] : Defaults)
	{
		actions.Add(name, {key}, {});
	}
	Fuzz::ResetLineCount();
	actions.ApplyKeySettings(entries);
	size_t keyCount = 0;
	for (size_t action = 0; action < ActionCount; ++action)
	{
		const std::vector<eKey>& keys = actions.GetKeys(action);
		Fuzz::Require(!keys.empty(), "an action was left without a key");
		for (const eKey key : keys)
		{
			Fuzz::Require(Application::Keyboard::GetKeyName(key) != nullptr, "an action was given a key with no name");
		}
		keyCount += keys.size();
		actions.WasPressed(action);
	}
	// The wrong entries' few lines and their count, a line for each action rebound, one for each shared key.
	Fuzz::Require(Fuzz::GetLineCount() <= Settings::cProblemLines::WrittenLimit + 1 + ActionCount + keyCount,
		"the keys table wrote a line for every wrong entry");
	return 0;
}
