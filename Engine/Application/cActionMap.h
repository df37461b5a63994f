// cActionMap: a game's actions ("jump", "pause"), each down while any of its keys or any of its
// pad controls is, and pressed once for each press, so that the game reads actions and never
// keys. The game names each action and gives its default keys and controls; the "keys" table of
// settings.ini may give an action other keys (by KeyNames' names), with one log line for each
// entry (at most a few for a flood of wrong ones), and a replay may give the keys it was recorded
// with (DeterministicRun::PinKeys). It does not rebind pad controls, and reads no key state of
// its own beyond Keyboard's and Gamepad's tables.
//
// Threads: Add and ApplyKeySettings on the main thread before the application-loop thread
// starts; then IsDown, GetKeys, GetControls and GetName from any thread, since nothing changes any more; WasPressed and
// ForgetPresses on the application-loop thread only.
#pragma once

#include "cProblemLines.h"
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
		// Rebinds as the settings file's "keys" table says (Settings::GetKeys), then as a replay
		// of version 2 says, and pins the keys for a recording.
		void ApplyKeySettings();
		// Rebinds each action whose entry is a valid list of key names; every other entry is
		// logged, and its action keeps the keys it had.
		void ApplyKeySettings(const std::vector<Settings::sKeysEntry>& i_entries);

		// True while any of the action's keys or controls is down; false for an index never added.
		bool IsDown(size_t i_action) const;
		// True when the action went down since the last call for it, or one of its keys or
		// controls was pressed in between even if let go again (or let go and pressed anew).
		bool WasPressed(size_t i_action);
		// The presses so far are not reported; whether the action is down is still compared with
		// the last WasPressed.
		void ForgetPresses(size_t i_action);
		// The action's keys, each once.
		const std::vector<Keyboard::eKey>& GetKeys(size_t i_action) const;
		// The action's pad controls; none for an index never added.
		const std::vector<Gamepad::eControl>& GetControls(size_t i_action) const;
		// The action's name in the settings' "keys" table; empty for an index never added.
		const std::string& GetName(size_t i_action) const;

	private:
		// What the last WasPressed saw of one key or control.
		struct sSeenInput
		{
			bool isDown = false;
			uint32_t pressCount = 0;
		};

		struct sAction
		{
			std::string name;
			std::vector<Keyboard::eKey> defaultKeys;
			std::vector<Keyboard::eKey> keys;
			std::vector<Gamepad::eControl> controls;
			// The keys' inputs, then the controls'.
			std::vector<sSeenInput> seen;
			bool wasSeenDown = false;
		};

		// Input i_input of the action (its keys, then its controls) as it is now.
		static sSeenInput ReadInput(const sAction& i_action, size_t i_input);
		// Nothing of the action seen yet: a key held at the first WasPressed is a press.
		static void StartSeeing(sAction& io_action);

		// True with o_keys when the entry is a valid binding of i_action; else logs each wrong item.
		bool ReadBinding(const sAction& i_action, const Settings::sKeysEntry& i_entry,
			std::vector<Keyboard::eKey>& o_keys, Settings::cProblemLines& io_lines) const;
		void LogUnknownAction(const Settings::sKeysEntry& i_entry, Settings::cProblemLines& io_lines) const;
		// One line for each key that i_rebound's actions share with another action.
		void LogSharedKeys(const std::vector<bool>& i_rebound) const;

		std::vector<sAction> m_actions;
	};
}
