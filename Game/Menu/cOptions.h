// cOptions: the options a player sets from the options screen, as a model: each option's label,
// its choices and the one chosen, the setting it is kept under and its value there, and the
// display they make up. It applies and keeps nothing itself (the options screen does, through
// the game and iOptionsHost) and draws nothing. Application-loop thread.
#pragma once

#include "iOptionsHost.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvik
{
	enum class eOption : uint8_t
	{
		Volume,
		Sound,
		Display,
		WindowSize,
		VerticalSync,
		FrameRateLimit,
		JumpAssist,
		Ghost,
		Hud,
		LargerText,
		Count
	};

	inline constexpr size_t OptionCount = static_cast<size_t>(eOption::Count);

	class cOptions
	{
	public:
		// Every option at its default: full sound at the mixer's volume, a 960 x 540 window, the rest off but the
		// ghost and the HUD.
		cOptions();

		// The label the screen shows.
		static const char* GetLabel(eOption i_option);
		// The name the setting is kept under.
		static const char* GetKey(eOption i_option);
		size_t GetChoiceCount(eOption i_option) const;
		size_t GetChoice(eOption i_option) const { return m_choices[static_cast<size_t>(i_option)]; }
		// i_choice, or the last choice when there are fewer.
		void SetChoice(eOption i_option, size_t i_choice);
		// i_steps choices on (back when negative), wrapping.
		void Change(eOption i_option, int i_steps);
		// The chosen choice as the screen shows it ("On", "1280 x 720").
		std::string GetText(eOption i_option) const;
		// The chosen choice as the setting keeps it ("true", "1280x720", "0.8").
		std::string GetSettingText(eOption i_option) const;
		// Whether a two-way option is on.
		bool IsOn(eOption i_option) const { return GetChoice(i_option) == 1; }
		float GetVolume() const;
		sDisplayChoice GetDisplay() const;

	private:
		std::array<size_t, OptionCount> m_choices{};
	};
}
