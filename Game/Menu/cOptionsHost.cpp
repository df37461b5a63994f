/*
 * Turns the menus' text settings into typed changes to the settings block and passes display, text
 * size and key requests on to the engine. Rebind and ResetBindings change the action map first and
 * write it after, and nothing here undoes the change when the write fails. During a replay both
 * writing paths report success without writing, so true does not prove that the file changed.
 */
#include "cOptionsHost.h"

#include <Application/DeterministicRun.h>
#include <Application/Display.h>
#include <Application/SettingsBlock.h>
#include <Application/cActionMap.h>
#include <Graphics/Overlay.h>

#include <cstdio>
#include <cstdlib>

namespace brenvik
{
	namespace
	{
		// A value as the menus write it ("true", "0.8", "60") into its kind in the block.
		void SetValue(Settings::cBlockChanges& io_changes, const std::string& i_key, const std::string& i_value)
		{
			if (i_value == "true" || i_value == "false")
			{
				io_changes.SetBool(i_key, i_value == "true");
				return;
			}
			char* end = nullptr;
			const double number = std::strtod(i_value.c_str(), &end);
			// The whole text must parse: "0.8" becomes a number, while "1280x720" stops at the x
			// and stays a string. Empty text needs its own test, since strtod then leaves end at
			// the start, which is also the text's end.
			if (!i_value.empty() && end == i_value.c_str() + i_value.size())
			{
				io_changes.SetNumber(i_key, number);
				return;
			}
			io_changes.SetString(i_key, i_value);
		}
	}

	bool cOptionsHost::Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem)
	{
		// A replay plays someone's choices again; they are not this player's to keep, as its runs are not.
		if (Application::DeterministicRun::IsReplaying())
		{
			return true;
		}
		Settings::cBlockChanges changes;
		unsigned width = 0;
		unsigned height = 0;
		if (i_key == "sound")
		{
			// Stored inverted: "true" writes muted as false, and other text writes it as true.
			changes.SetBool("muted", i_value != "true");
		}
		else if (i_key == "windowSize" && std::sscanf(i_value.c_str(), "%ux%u", &width, &height) == 2)
		{
			changes.SetNumber("resolutionWidth", width);
			changes.SetNumber("resolutionHeight", height);
		}
		else
		{
			SetValue(changes, i_key, i_value);
		}
		return static_cast<bool>(Settings::WriteBlock(changes, &o_problem));
	}

	bool cOptionsHost::ApplyDisplay(const sDisplayChoice& i_display)
	{
		Application::Display::RequestFullscreen(i_display.isFullscreen);
		Application::Display::RequestWindowSize({i_display.width, i_display.height});
		Application::Display::RequestVerticalSync(i_display.isVerticalSync);
		Application::Display::RequestFrameRateLimit(i_display.frameRateLimit);
		return true;
	}

	bool cOptionsHost::SetLargerText(const bool i_isLarger)
	{
		Renderer::SetOverlayTextLarger(i_isLarger);
		return true;
	}

	bool cOptionsHost::Rebind(const size_t i_action, const Application::Keyboard::eKey i_key)
	{
		// A refused key ends here, so nothing is written for it.
		return m_actions.RebindKey(i_action, i_key) && KeepBindings();
	}

	bool cOptionsHost::ResetBindings()
	{
		m_actions.ResetToDefaults();
		return KeepBindings();
	}

	bool cOptionsHost::KeepBindings()
	{
		if (Application::DeterministicRun::IsReplaying())
		{
			return true;
		}
		return static_cast<bool>(m_actions.WriteBindings());
	}
}
