// The options screen, reached from the title and the pause menu: each option applied at once and
// kept, the controls with their keys and pad controls, rebinding by the next key pressed.
#include "cMenus.h"

#include "cParvelle.h"

#include <Application/KeyNames.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>
#include <Platform/Log.h>

#include <cmath>
#include <cstdio>
#include <iterator>

namespace brenvik
{
	namespace
	{
		// The run's actions a player may rebind, in the order shown.
		constexpr eAction BoundActions[] = {eAction::Left, eAction::Right, eAction::Jump, eAction::Restart,
			eAction::Pause, eAction::Mute, eAction::Ghost};
		// Paired with BoundActions by position. The assertion below checks only that the counts
		// agree, so a change of order must be made in both.
		constexpr const char* ActionLabels[] = {
			"Run left", "Run right", "Jump", "Restart", "Pause", "Mute", "Show ghost"};
		static_assert(std::size(BoundActions) == std::size(ActionLabels), "a label for each action");
		// In the order of Gamepad::eControl.
		constexpr const char* ControlNames[] = {
			"pad left", "pad right", "pad up", "pad down", "pad South", "pad Start", "pad Back", "pad East"};
		static_assert(std::size(ControlNames) == static_cast<size_t>(Application::Gamepad::eControl::Count));

		size_t IndexOf(const eAction i_action)
		{
			return static_cast<size_t>(i_action);
		}
	}

	void cMenus::ShowOptions(const eScreen i_back)
	{
		// Remembers the screen to return to, and the next line drops any wait for a key left from
		// an earlier visit.
		m_optionsBack = i_back;
		m_isAwaitingKey = false;
		Show(eScreen::Options);
		m_menu.Reset("Options");
		// The order of adding matters: options take items 0 to OptionCount - 1 and the actions
		// follow directly, which is how WriteOptionValues finds them.
		for (size_t option = 0; option < OptionCount; ++option)
		{
			const auto which = static_cast<eOption>(option);
			m_menu.Add(
				cOptions::GetLabel(which), [this, which] { ChangeOption(which, 1); },
				[this, which] { ChangeOption(which, -1); }, [this, which] { ChangeOption(which, 1); });
		}
		for (size_t action = 0; action < std::size(BoundActions); ++action)
		{
			m_menu.Add(ActionLabels[action], [this, action] { AwaitKey(action); });
		}
		m_menu.Add("Reset to defaults", [this] { ResetControls(); });
		m_menu.Add("Back", [this] { GoBack(); });
		// Last, because values are set by item index and the items must exist first.
		WriteOptionValues();
	}

	void cMenus::WriteOptionValues()
	{
		for (size_t option = 0; option < OptionCount; ++option)
		{
			m_menu.SetValue(option, m_options.GetText(static_cast<eOption>(option)));
		}
		for (size_t action = 0; action < std::size(BoundActions); ++action)
		{
			m_menu.SetValue(OptionCount + action, DescribeBinding(action));
		}
		m_notes.clear();
		// The prompt takes the place of a status message; the message is not cleared, so it shows
		// again once the wait ends.
		if (m_isAwaitingKey)
		{
			m_notes.push_back(
				{std::string("Press the new key for ") + ActionLabels[m_rebindAction] + " (Escape: cancel)"});
		}
		else if (!m_optionsStatus.empty())
		{
			m_notes.push_back({m_optionsStatus});
		}
	}

	// Joins the action's keys, then its pad controls, with commas. A key that another listed
	// action also uses adds that action's label at the end, so a shared key shows on both items.
	// Pad controls are not compared.
	std::string cMenus::DescribeBinding(const size_t i_action) const
	{
		const Application::cActionMap& actions = m_game.m_actions;
		const size_t index = IndexOf(BoundActions[i_action]);
		std::string text;
		std::string shared;
		for (const Application::Keyboard::eKey key : actions.GetKeys(index))
		{
			text += (text.empty() ? "" : ", ") + std::string(Application::Keyboard::GetKeyName(key));
			for (size_t other = 0; other < std::size(BoundActions); ++other)
			{
				const std::vector<Application::Keyboard::eKey>& keys = actions.GetKeys(IndexOf(BoundActions[other]));
				if (other != i_action && std::find(keys.begin(), keys.end(), key) != keys.end())
				{
					shared = std::string("  also ") + ActionLabels[other];
				}
			}
		}
		for (const Application::Gamepad::eControl control : actions.GetControls(index))
		{
			text += (text.empty() ? "" : ", ") + std::string(ControlNames[static_cast<size_t>(control)]);
		}
		return text + shared;
	}

	// The change takes effect before it is kept, so when Keep fails the option still applies and
	// the note tells the problem. A change that is kept clears the earlier message.
	void cMenus::ChangeOption(const eOption i_option, const int i_steps)
	{
		m_options.Change(i_option, i_steps);
		ApplyOption(i_option);
		std::string problem;
		m_optionsStatus = m_optionsHost->Keep(cOptions::GetKey(i_option), m_options.GetSettingText(i_option), problem)
			? std::string()
			: std::string(cOptions::GetLabel(i_option)) + ": " + problem;
		WriteOptionValues();
	}

	void cMenus::ApplyOption(const eOption i_option)
	{
		switch (i_option)
		{
		case eOption::Volume: Audio::SetVolume(m_options.GetVolume()); return;
		// The option says whether sound is on, while the audio takes whether it is muted, hence
		// the negation here and the swapped numbers in ReadOptionsFromGame.
		case eOption::Sound: Audio::SetMuted(!m_options.IsOn(i_option)); return;
		case eOption::Display:
		case eOption::WindowSize:
		case eOption::VerticalSync:
		// These four are applied together, as one display setting, whichever of them changed.
		case eOption::FrameRateLimit: m_optionsHost->ApplyDisplay(m_options.GetDisplay()); return;
		case eOption::JumpAssist: m_game.SetJumpAssist(m_options.IsOn(i_option)); return;
		case eOption::Ghost: m_game.m_records->SetGhostShown(m_options.IsOn(i_option)); return;
		case eOption::Hud: m_isHudShown = m_options.IsOn(i_option); return;
		case eOption::LargerText: m_optionsHost->SetLargerText(m_options.IsOn(i_option)); return;
		case eOption::Count: return;
		}
	}

	// Brings the choices in line with the state in force, which can change outside this screen. It
	// sets them directly rather than through ChangeOption, so nothing is written back to the
	// settings. A volume of 0.74 becomes choice 7.
	void cMenus::ReadOptionsFromGame()
	{
		m_options.SetChoice(eOption::Sound, Audio::IsMuted() ? 0 : 1);
		m_options.SetChoice(eOption::JumpAssist, m_game.m_player.IsJumpAssistOn() ? 1 : 0);
		m_options.SetChoice(eOption::Ghost, m_game.m_records->IsGhostShown() ? 1 : 0);
		// The volume as heard, in the screen's tenths.
		m_options.SetChoice(eOption::Volume, static_cast<size_t>(std::lround(Audio::GetVolume() * 10.0f)));
		// What the screen kept of its own, read back as it was kept.
		m_isHudShown = Settings::GetBool(cOptions::GetKey(eOption::Hud), true);
		m_options.SetChoice(eOption::Hud, m_isHudShown ? 1 : 0);
		const bool isTextLarger = Settings::GetBool(cOptions::GetKey(eOption::LargerText), false);
		m_options.SetChoice(eOption::LargerText, isTextLarger ? 1 : 0);
		// The larger text is read from the settings, not from the host, so the host has to be
		// told.
		m_optionsHost->SetLargerText(isTextLarger);
	}

	void cMenus::AwaitKey(const size_t i_action)
	{
		m_isAwaitingKey = true;
		m_rebindAction = i_action;
		for (size_t key = 0; key < Application::Keyboard::KeyCount; ++key)
		{
			// Notes every key's count as it stands, so that the press that chose this item is not
			// taken as the new key.
			m_pressCounts[key] = Application::Keyboard::GetPressCount(static_cast<Application::Keyboard::eKey>(key));
		}
		WriteOptionValues();
	}

	// Returns true for as long as the screen waits, including the call that ends the wait, so the
	// caller can leave other input alone. When several keys were pressed since the last call, the
	// lowest-numbered one is taken.
	bool cMenus::TakeAwaitedKey()
	{
		if (!m_isAwaitingKey)
		{
			return false;
		}
		for (size_t key = 0; key < Application::Keyboard::KeyCount; ++key)
		{
			const auto asKey = static_cast<Application::Keyboard::eKey>(key);
			// Comparing counts, not whether the key is down, also catches a key pressed and
			// released between two calls.
			if (Application::Keyboard::GetPressCount(asKey) == m_pressCounts[key])
			{
				continue;
			}
			m_isAwaitingKey = false;
			// Escape is tested first, so cancelling never reaches Rebind. The wait is already over
			// by then, even if Rebind returns false.
			if (asKey != Application::Keyboard::eKey::Escape &&
				m_optionsHost->Rebind(IndexOf(BoundActions[m_rebindAction]), asKey))
			{
				Log::Write("Parvelle: %s is played with %s", ActionLabels[m_rebindAction],
					Application::Keyboard::GetKeyName(asKey));
			}
			// The key pressed is the binding's, not a menu move.
			ForgetMenuPresses();
			WriteOptionValues();
			Play(eMenuSound::Choose);
			return true;
		}
		// Nothing else acts while the screen waits for the key.
		ForgetMenuPresses();
		return true;
	}

	void cMenus::ResetControls()
	{
		// Only the bindings are reset; the options above keep their values. The rewrite then shows
		// the restored keys.
		m_optionsHost->ResetBindings();
		WriteOptionValues();
	}
}
