// cActionMap: a game's actions ("jump", "pause"), each down while any of its keys or any of its
// pad controls is, so that the game reads actions and never keys. The game names each action
// and gives its default keys and controls; the "keys" table of settings.ini may give an action
// other keys (by KeyNames' names), with one log line for each entry. It does not rebind pad
// controls, and reads no key state of its own beyond Keyboard's and Gamepad's tables.
//
// Threads: Add and ApplyKeySettings on the main thread before the application-loop thread
// starts; then IsDown and GetKeys from any thread, since nothing changes any more.
#pragma once

#include "Gamepad.h"
#include "Keyboard.h"
#include "Settings.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace brenvik::Application
{
	class cActionMap
	{
	public:
		// Adds an action with its defaults; its index is the number of actions added before it.
		size_t Add(const char* i_name, std::initializer_list<Keyboard::eKey> i_keys,
			std::initializer_list<Gamepad::eControl> i_controls);
		// Rebinds as the settings file's "keys" table says (Settings::GetKeys); nothing without one.
		void ApplyKeySettings();
		// Rebinds each action whose entry is a valid list of key names; every other entry is
		// logged, and its action keeps the keys it had.
		void ApplyKeySettings(const std::vector<Settings::sKeysEntry>& i_entries);

		// True while any of the action's keys or controls is down; false for an index never added.
		bool IsDown(size_t i_action) const;
		// The action's keys, each once.
		const std::vector<Keyboard::eKey>& GetKeys(size_t i_action) const;

	private:
		struct sAction
		{
			std::string name;
			std::vector<Keyboard::eKey> keys;
			std::vector<Gamepad::eControl> controls;
		};

		// True with o_keys when the entry is a valid binding of i_action; else logs each wrong item.
		bool ReadBinding(
			const sAction& i_action, const Settings::sKeysEntry& i_entry, std::vector<Keyboard::eKey>& o_keys) const;
		void LogUnknownAction(const Settings::sKeysEntry& i_entry) const;

		std::vector<sAction> m_actions;
	};
}
