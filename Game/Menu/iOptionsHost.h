// iOptionsHost: what the options screen asks of the parts beneath it that it does not own:
// keeping a setting in the player's settings file, the display's changes while the program
// runs, the larger text and rebinding an action's keys. The game hands the menus one; without
// one (cUnwiredOptionsHost) each such call is refused with a line. Application-loop thread.
#pragma once

#include <Application/Keyboard.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvik
{
	struct sDisplayChoice
	{
		bool isFullscreen = false;
		uint16_t width = 960;
		uint16_t height = 540;
		bool isVerticalSync = false;
		// Frames a second at most; 0 for no limit.
		uint32_t frameRateLimit = 0;
	};

	class iOptionsHost
	{
	public:
		virtual ~iOptionsHost() = default;

		// Writes i_value as the game's setting i_key to the player's settings, the rest of the file kept; false
		// with o_problem (said on the screen) when it was not written.
		virtual bool Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem) = 0;
		// Makes the display as i_display says at once; false when it could not.
		virtual bool ApplyDisplay(const sDisplayChoice& i_display) = 0;
		virtual bool SetLargerText(bool i_isLarger) = 0;
		// Action i_action of the game's action map plays with i_key alone from the next pass; false when refused.
		virtual bool Rebind(size_t i_action, Application::Keyboard::eKey i_key) = 0;
		// Every action back to its default keys.
		virtual bool ResetBindings() = 0;
	};

	// The host until the game has the parts: each call refused, with one line naming what is missing.
	class cUnwiredOptionsHost final : public iOptionsHost
	{
	public:
		bool Keep(const std::string& i_key, const std::string& i_value, std::string& o_problem) override;
		bool ApplyDisplay(const sDisplayChoice& i_display) override;
		bool SetLargerText(bool i_isLarger) override;
		bool Rebind(size_t i_action, Application::Keyboard::eKey i_key) override;
		bool ResetBindings() override;
	};
}
