// cActionMap: a game's actions ("jump", "pause"), each down while any of its keys or any of its
// pad controls is, and pressed once for each press, so that the game reads actions and never
// keys. The game names each action and gives its default keys and controls; the "keys" table of
// settings.ini may give an action other keys (by KeyNames' names), with one log line for each
// entry (at most a few for a flood of wrong ones); a pad control's name there (as replays name them,
// "GamepadSouth") rebinds the action's pad controls. A replay may give the bindings it was recorded
// with (DeterministicRun::PinBindings). While the program runs an action can be rebound to a key or
// a pad control (cInputCapture finds the one pressed), set back to the game's defaults, and its
// bindings written to the settings file's block (SettingsBlock), which the next start reads. It
// reads no key state of its own beyond Keyboard's and Gamepad's tables.
//
// Threads: Add and ApplyKeySettings on the main thread before the application-loop thread starts,
// and any reading there until then; once the loop runs, every function on the application-loop
// thread only, since a rebinding there changes what the others read.
#pragma once

#include "cProblemLines.h"
#include "Gamepad.h"
#include "Keyboard.h"
#include "Settings.h"
#include "SettingsBlock.h"

#include <Platform/cOutcome.h>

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
		// The action's pad controls, each once.
		const std::vector<Gamepad::eControl>& GetControls(size_t i_action) const;
		// How many actions were added.
		size_t GetCount() const { return m_actions.size(); }
		// The action's name as Add gave it; empty for an index never added.
		const std::string& GetName(size_t i_action) const;

		// The action's keys become i_key alone, its pad controls stay; false for an index never added or a key
		// without a name. A key held now counts as pressed only once it is let go and pressed again.
		bool RebindKey(size_t i_action, Keyboard::eKey i_key);
		// RebindKey for the pad: its controls become i_control alone, its keys stay.
		bool RebindControl(size_t i_action, Gamepad::eControl i_control);
		// Every action back to the keys and controls Add gave it, as RebindKey does.
		void ResetToDefaults();
		// The actions other than i_action that i_key (or i_control) also plays, in the order they were added.
		std::vector<size_t> FindOthersBoundTo(size_t i_action, Keyboard::eKey i_key) const;
		std::vector<size_t> FindOthersBoundTo(size_t i_action, Gamepad::eControl i_control) const;
		// Every action's bindings as the settings' "keys" table names them: keys, then pad controls.
		Settings::cBlockChanges::tKeys DescribeBindings() const;
		// Writes DescribeBindings as "keys" into the settings file's block; a failure as Settings::WriteBlock
		// gives it.
		cOutcome WriteBindings(std::string* o_problem = nullptr) const;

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
			std::vector<Gamepad::eControl> defaultControls;
			std::vector<Gamepad::eControl> controls;
			// The keys' inputs, then the controls'.
			std::vector<sSeenInput> seen;
			bool wasSeenDown = false;
		};

		// Input i_input of the action (its keys, then its controls) as it is now.
		static sSeenInput ReadInput(const sAction& i_action, size_t i_input);
		// Nothing of the action seen yet: a key held at the first WasPressed is a press.
		static void StartSeeing(sAction& io_action);
		// After a rebinding: the action's inputs seen as they are now (one held is no press until it goes down
		// again), and its new bindings pinned for a replay cut from a later step.
		static void TakeBindings(sAction& io_action);

		// True with o_keys and o_controls (the entry's keys and its pad controls) when the entry is a valid binding
		// of i_action; else logs each wrong item.
		bool ReadBinding(const sAction& i_action, const Settings::sKeysEntry& i_entry,
			std::vector<Keyboard::eKey>& o_keys, std::vector<Gamepad::eControl>& o_controls,
			Settings::cProblemLines& io_lines) const;
		void LogUnknownAction(const Settings::sKeysEntry& i_entry, Settings::cProblemLines& io_lines) const;
		// One line for each key that i_rebound's actions share with another action.
		void LogSharedKeys(const std::vector<bool>& i_rebound) const;

		std::vector<sAction> m_actions;
	};
}
