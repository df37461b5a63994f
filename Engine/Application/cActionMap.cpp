#include "cActionMap.h"

#include "KeyNames.h"

#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/QuotedWord.h>

#include <algorithm>

namespace brenvik::Application
{
	namespace
	{
		const char* PathText()
		{
			return Locations::SettingsFile().c_str();
		}

		void AddOnce(const Keyboard::eKey i_key, std::vector<Keyboard::eKey>& io_keys)
		{
			if (std::find(io_keys.begin(), io_keys.end(), i_key) == io_keys.end())
			{
				io_keys.push_back(i_key);
			}
		}
	}

	size_t cActionMap::Add(const char* const i_name, const std::initializer_list<Keyboard::eKey> i_keys,
		const std::initializer_list<Gamepad::eControl> i_controls)
	{
		sAction& action = m_actions.emplace_back();
		action.name = i_name;
		for (const Keyboard::eKey key : i_keys)
		{
			AddOnce(key, action.keys);
		}
		action.controls.assign(i_controls.begin(), i_controls.end());
		return m_actions.size() - 1;
	}

	void cActionMap::ApplyKeySettings()
	{
		std::vector<Settings::sKeysEntry> entries;
		// A missing or wrong table has already said so, and leaves every action as it is.
		if (Settings::GetKeys(entries).Succeeded())
		{
			ApplyKeySettings(entries);
		}
	}

	void cActionMap::ApplyKeySettings(const std::vector<Settings::sKeysEntry>& i_entries)
	{
		std::vector<bool> isEntryUsed(i_entries.size(), false);
		for (sAction& action : m_actions)
		{
			for (size_t i = 0; i < i_entries.size(); ++i)
			{
				const Settings::sKeysEntry& entry = i_entries[i];
				if (!entry.isActionNamed || entry.action != action.name)
				{
					continue;
				}
				isEntryUsed[i] = true;
				std::vector<Keyboard::eKey> keys;
				if (ReadBinding(action, entry, keys))
				{
					action.keys = std::move(keys);
				}
			}
		}
		for (size_t i = 0; i < i_entries.size(); ++i)
		{
			if (!isEntryUsed[i])
			{
				LogUnknownAction(i_entries[i]);
			}
		}
	}

	bool cActionMap::ReadBinding(
		const sAction& i_action, const Settings::sKeysEntry& i_entry, std::vector<Keyboard::eKey>& o_keys) const
	{
		const char* const name = i_action.name.c_str();
		if (!i_entry.isList)
		{
			Log::Write("The user settings file %s specifies a %s for the keys of %s instead of a list of key names; %s "
					   "keeps its default keys",
				PathText(), i_entry.valueType, name, name);
			return false;
		}
		if (i_entry.items.empty())
		{
			Log::Write(
				"The user settings file %s specifies an empty list for the keys of %s; %s keeps its default keys",
				PathText(), name, name);
			return false;
		}
		bool isValid = true;
		std::string definedNames;
		for (size_t position = 1; position <= i_entry.items.size(); ++position)
		{
			const Settings::sKeysEntry::sItem& item = i_entry.items[position - 1];
			Keyboard::eKey key;
			if (std::string_view(item.type) != "string")
			{
				Log::Write("The user settings file %s specifies a %s as key %zu of %s instead of a key name; %s keeps "
						   "its default keys",
					PathText(), item.type, position, name, name);
				isValid = false;
			}
			else if (!Keyboard::FindKey(item.text, key))
			{
				Log::Write(
					"The user settings file %s specifies %s as key %zu of %s, which is no key name; %s keeps its "
					"default keys",
					PathText(), QuoteWord(item.text).c_str(), position, name, name);
				isValid = false;
			}
			else
			{
				AddOnce(key, o_keys);
			}
		}
		if (!isValid)
		{
			return false;
		}
		for (const Keyboard::eKey key : o_keys)
		{
			definedNames += (definedNames.empty() ? "\"" : ", \"") + std::string(Keyboard::GetKeyName(key)) + "\"";
		}
		Log::Write("User settings defined the keys of %s as %s", name, definedNames.c_str());
		return true;
	}

	void cActionMap::LogUnknownAction(const Settings::sKeysEntry& i_entry) const
	{
		std::string actionNames;
		for (size_t i = 0; i < m_actions.size(); ++i)
		{
			actionNames += (i == 0 ? "" : (i + 1 == m_actions.size() ? " and " : ", ")) + m_actions[i].name;
		}
		const std::string action = i_entry.isActionNamed ? QuoteWord(i_entry.action) : i_entry.action;
		Log::Write("The user settings file %s specifies keys for %s, which is no action (the actions are %s)",
			PathText(), action.c_str(), actionNames.c_str());
	}

	bool cActionMap::IsDown(const size_t i_action) const
	{
		if (i_action >= m_actions.size())
		{
			return false;
		}
		const sAction& action = m_actions[i_action];
		for (const Keyboard::eKey key : action.keys)
		{
			if (Keyboard::IsDown(key))
			{
				return true;
			}
		}
		for (const Gamepad::eControl control : action.controls)
		{
			if (Gamepad::IsDown(control))
			{
				return true;
			}
		}
		return false;
	}

	const std::vector<Keyboard::eKey>& cActionMap::GetKeys(const size_t i_action) const
	{
		static const std::vector<Keyboard::eKey> none;
		return i_action < m_actions.size() ? m_actions[i_action].keys : none;
	}
}
