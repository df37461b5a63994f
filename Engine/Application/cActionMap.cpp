/*
 * Keeps the actions with their keys and pad controls, and answers from the Keyboard and Gamepad
 * tables whether one is down or was pressed. Add comes first, then ApplyKeySettings may replace
 * keys, with DeterministicRun after the settings. WasPressed compares each input with what the
 * call before it left in the action's seen list. That list runs parallel to the keys and controls,
 * so code that changes an action's keys must call StartSeeing afterwards.
 */
#include "cActionMap.h"

#include "DeterministicRun.h"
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

		// Keeps the order of first mention: A, B, A becomes A, B.
		void AddOnce(const Keyboard::eKey i_key, std::vector<Keyboard::eKey>& io_keys)
		{
			if (std::find(io_keys.begin(), io_keys.end(), i_key) == io_keys.end())
			{
				io_keys.push_back(i_key);
			}
		}

		// "A", "A and B", "A, B and C".
		std::string JoinNames(const std::vector<std::string>& i_names)
		{
			std::string text;
			for (size_t i = 0; i < i_names.size(); ++i)
			{
				text += (i == 0 ? "" : (i + 1 == i_names.size() ? " and " : ", ")) + i_names[i];
			}
			return text;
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
		// Copied before any rebinding, because ApplyKeySettings later hands PinKeys the defaults
		// beside the current keys.
		action.defaultKeys = action.keys;
		action.controls.assign(i_controls.begin(), i_controls.end());
		StartSeeing(action);
		// Actions are only ever appended, so the index stays good for the life of the map.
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
		for (sAction& action : m_actions)
		{
			// Runs for each action even when the settings gave no usable table. The keys may
			// differ afterwards, so the seen list is started again.
			DeterministicRun::PinKeys(action.name, action.defaultKeys, action.keys);
			StartSeeing(action);
		}
	}

	void cActionMap::ApplyKeySettings(const std::vector<Settings::sKeysEntry>& i_entries)
	{
		Settings::cProblemLines lines;
		// Entries that match no action stay false here and are reported after the main loop.
		std::vector<bool> isEntryUsed(i_entries.size(), false);
		std::vector<bool> isRebound(m_actions.size(), false);
		for (size_t index = 0; index < m_actions.size(); ++index)
		{
			sAction& action = m_actions[index];
			for (size_t i = 0; i < i_entries.size(); ++i)
			{
				const Settings::sKeysEntry& entry = i_entries[i];
				if (!entry.isActionNamed || entry.action != action.name)
				{
					continue;
				}
				// Marked before the list is checked: an entry with wrong keys still names a known
				// action, and ReadBinding reports it, so it must not be reported again as unknown.
				isEntryUsed[i] = true;
				std::vector<Keyboard::eKey> keys;
				if (ReadBinding(action, entry, keys, lines))
				{
					// With several valid entries for one action, the last one wins.
					action.keys = std::move(keys);
					// Needed for the size as well as the counts: going from two keys to one with a
					// stale list of two would make ReadInput look for a control that is not there.
					StartSeeing(action);
					isRebound[index] = true;
				}
			}
		}
		for (size_t i = 0; i < i_entries.size(); ++i)
		{
			if (!isEntryUsed[i])
			{
				LogUnknownAction(i_entries[i], lines);
			}
		}
		// Both loops above draw on the same problem lines, so this waits until they are done.
		lines.WriteLeftOut("wrong entries in keys");
		LogSharedKeys(isRebound);
	}

	void cActionMap::LogSharedKeys(const std::vector<bool>& i_rebound) const
	{
		// Each key is dealt with at the first action that has it and skipped at later ones, which
		// gives one line per key.
		std::vector<Keyboard::eKey> keysSeen;
		for (size_t index = 0; index < m_actions.size(); ++index)
		{
			for (const Keyboard::eKey key : m_actions[index].keys)
			{
				if (std::find(keysSeen.begin(), keysSeen.end(), key) != keysSeen.end())
				{
					continue;
				}
				keysSeen.push_back(key);
				std::vector<std::string> names;
				bool isAnyRebound = false;
				// Starting at index is enough: had an earlier action held this key, it would
				// already be in keysSeen.
				for (size_t other = index; other < m_actions.size(); ++other)
				{
					const std::vector<Keyboard::eKey>& keys = m_actions[other].keys;
					if (std::find(keys.begin(), keys.end(), key) != keys.end())
					{
						names.push_back(m_actions[other].name);
						isAnyRebound = isAnyRebound || i_rebound[other];
					}
				}
				// Keys shared only among actions that kept their bindings are not logged; at least
				// one of them must have been rebound by the settings.
				if (names.size() > 1 && isAnyRebound)
				{
					Log::Write("The user settings file %s binds \"%s\" to %s, so the key plays each of them",
						PathText(), Keyboard::GetKeyName(key), JoinNames(names).c_str());
				}
			}
		}
	}

	// All or nothing: one wrong item rejects the whole list. o_keys must come in empty, since keys
	// are appended to it, and may hold part of the list when the result is false, so the caller
	// must then drop it.
	bool cActionMap::ReadBinding(const sAction& i_action, const Settings::sKeysEntry& i_entry,
		std::vector<Keyboard::eKey>& o_keys, Settings::cProblemLines& io_lines) const
	{
		const char* const name = i_action.name.c_str();
		if (!i_entry.isList)
		{
			// Admit decides only whether the line is written; the entry is refused either way.
			if (io_lines.Admit())
			{
				Log::Write("The user settings file %s specifies a %s for the keys of %s instead of a list of key "
						   "names; %s keeps its default keys",
					PathText(), i_entry.valueType, name, name);
			}
			return false;
		}
		if (i_entry.items.empty())
		{
			if (io_lines.Admit())
			{
				Log::Write(
					"The user settings file %s specifies an empty list for the keys of %s; %s keeps its default keys",
					PathText(), name, name);
			}
			return false;
		}
		bool isValid = true;
		std::string definedNames;
		// Counts from 1 because the position goes into the log. The loop goes on after a wrong
		// item so that the later ones are checked too.
		for (size_t position = 1; position <= i_entry.items.size(); ++position)
		{
			const Settings::sKeysEntry::sItem& item = i_entry.items[position - 1];
			Keyboard::eKey key;
			// The view makes this compare the text; comparing the bare pointers would compare
			// addresses.
			if (std::string_view(item.type) != "string")
			{
				if (io_lines.Admit())
				{
					Log::Write("The user settings file %s specifies a %s as key %zu of %s instead of a key name; %s "
							   "keeps its default keys",
						PathText(), item.type, position, name, name);
				}
				isValid = false;
			}
			else if (!Keyboard::FindKey(item.text, key))
			{
				if (io_lines.Admit())
				{
					Log::Write(
						"The user settings file %s specifies %s as key %zu of %s, which is no key name; %s keeps "
						"its default keys",
						PathText(), QuoteWord(item.text).c_str(), position, name, name);
				}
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
			// Grows as "A", then "A", "B": the first name brings only its opening quote, later
			// ones a comma before it.
			definedNames += (definedNames.empty() ? "\"" : ", \"") + std::string(Keyboard::GetKeyName(key)) + "\"";
		}
		Log::Write("User settings defined the keys of %s as %s", name, definedNames.c_str());
		return true;
	}

	void cActionMap::LogUnknownAction(const Settings::sKeysEntry& i_entry, Settings::cProblemLines& io_lines) const
	{
		if (!io_lines.Admit())
		{
			return;
		}
		std::vector<std::string> actionNames;
		for (const sAction& action : m_actions)
		{
			actionNames.push_back(action.name);
		}
		// Only a named action is quoted; otherwise the entry's text goes into the message as it
		// stands.
		const std::string action = i_entry.isActionNamed ? QuoteWord(i_entry.action) : i_entry.action;
		Log::Write("The user settings file %s specifies keys for %s, which is no action (the actions are %s)",
			PathText(), action.c_str(), JoinNames(actionNames).c_str());
	}

	void cActionMap::StartSeeing(sAction& io_action)
	{
		// One element for each key, then one for each control, the order ReadInput counts in.
		io_action.seen.resize(io_action.keys.size() + io_action.controls.size());
		for (size_t i = 0; i < io_action.seen.size(); ++i)
		{
			// Held at the start is a press, as a key pressed then would be.
			io_action.seen[i] = {false, ReadInput(io_action, i).pressCount};
		}
		io_action.wasSeenDown = false;
	}

	// With two keys and one control, inputs 0 and 1 are the keys and input 2 is controls[0]. The
	// index is not checked, so it must be below the sum of both sizes.
	cActionMap::sSeenInput cActionMap::ReadInput(const sAction& i_action, const size_t i_input)
	{
		if (i_input < i_action.keys.size())
		{
			const Keyboard::eKey key = i_action.keys[i_input];
			return {Keyboard::IsDown(key), Keyboard::GetPressCount(key)};
		}
		const Gamepad::eControl control = i_action.controls[i_input - i_action.keys.size()];
		return {Gamepad::IsDown(control), Gamepad::GetPressCount(control)};
	}

	// Reports a press in two ways: the action as a whole went from up to down, or some input's
	// press count rose by more than its present state explains. Each call uses up what it reports,
	// so a second reader of the same action would miss presses.
	bool cActionMap::WasPressed(const size_t i_action)
	{
		if (i_action >= m_actions.size())
		{
			return false;
		}
		sAction& action = m_actions[i_action];
		// A version 1 replay plays as it was recorded, when a press between steps went unseen.
		const bool areTapsSeen = !DeterministicRun::IsReplayingKeysOnly();
		bool isDown = false;
		bool isTapped = false;
		for (size_t i = 0; i < action.seen.size(); ++i)
		{
			const sSeenInput now = ReadInput(action, i);
			sSeenInput& seen = action.seen[i];
			// A key that went down since has one press its state shows; any more went by unseen.
			const uint32_t shown = now.isDown && !seen.isDown ? 1 : 0;
			// From up at count 5: down at 6 is a rise of 1 with 1 shown, so no tap; up at 6 is 1
			// against 0, a tap. From down at 5, down at 6 is also a tap, let go and pressed anew.
			// The unsigned difference stays right when the count wraps.
			isTapped = isTapped || (areTapsSeen && now.pressCount - seen.pressCount > shown);
			isDown = isDown || now.isDown;
			// Stored for every input, even once a tap is found; leaving the loop early would
			// report the remaining presses again next time.
			seen = now;
		}
		const bool wasPressed = (isDown && !action.wasSeenDown) || isTapped;
		action.wasSeenDown = isDown;
		return wasPressed;
	}

	void cActionMap::ForgetPresses(const size_t i_action)
	{
		if (i_action >= m_actions.size())
		{
			return;
		}
		sAction& action = m_actions[i_action];
		for (size_t i = 0; i < action.seen.size(); ++i)
		{
			// Only the count moves on. A tap before this call is forgotten, but a key still held
			// that the last WasPressed saw as up is still reported, because wasSeenDown is
			// untouched.
			action.seen[i].pressCount = ReadInput(action, i).pressCount;
		}
	}

	// Reads the live tables and not the seen list, so asking does not use up a press.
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
		// Gives an index out of range something lasting to refer to. For a valid index the
		// reference points into m_actions, and a later Add may invalidate it.
		static const std::vector<Keyboard::eKey> none;
		return i_action < m_actions.size() ? m_actions[i_action].keys : none;
	}

	const std::vector<Gamepad::eControl>& cActionMap::GetControls(const size_t i_action) const
	{
		static const std::vector<Gamepad::eControl> none;
		return i_action < m_actions.size() ? m_actions[i_action].controls : none;
	}

	const std::string& cActionMap::GetName(const size_t i_action) const
	{
		static const std::string none;
		return i_action < m_actions.size() ? m_actions[i_action].name : none;
	}
}
