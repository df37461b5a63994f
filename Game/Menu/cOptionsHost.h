// cOptionsHost: the options screen's way into the engine: a setting kept in the game's block of
// the player's settings.ini (Settings::WriteBlock), the display's requests, the larger overlay
// text, and the action map's rebinding, whose keys are kept in the same block. A replay keeps
// nothing: it applies the choices it plays, as it plays runs without keeping records. It holds no
// option's value of its own. Application-loop thread, as the menus.
#pragma once

#include "iOptionsHost.h"

namespace brenvik
{
	namespace Application
	{
		class cActionMap;
	}

	class cOptionsHost final : public iOptionsHost
	{
	public:
		explicit cOptionsHost(Application::cActionMap& io_actions) : m_actions(io_actions) {}

		// The menus' keys as the settings file has them: "sound" is kept as "muted", "windowSize" as the
		// resolution's two keys; the rest under their own names.
		bool Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem) override;
		bool ApplyDisplay(const sDisplayChoice& i_display) override;
		bool SetLargerText(bool i_isLarger) override;
		// Kept at once with every action's keys and controls.
		bool Rebind(size_t i_action, Application::Keyboard::eKey i_key) override;
		bool ResetBindings() override;

	private:
		bool KeepBindings();

		Application::cActionMap& m_actions;
	};
}
