/*
 * Keeps each option as an index into a fixed list of choices and translates that index for its
 * users. The Infos table gives the label, the settings key and the texts on screen, while parallel
 * tables give the numbers behind the window sizes and frame rates. SetChoice bounds the index and
 * Change goes through it, so the getters can index the tables without checks of their own.
 */
#include "cOptions.h"

#include <Audio/Audio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

namespace brenvik
{
	namespace
	{
		constexpr size_t VolumeSteps = 10;
		constexpr const char* OffOn[] = {"Off", "On"};
		constexpr const char* MutedSound[] = {"Muted", "On"};
		constexpr const char* WindowFullscreen[] = {"Window", "Fullscreen"};
		constexpr const char* HiddenShown[] = {"Hidden", "Shown"};
		// One more entry than VolumeSteps, since 0 is a level too; the two must change together.
		constexpr const char* VolumeLevels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

		struct sSize
		{
			uint16_t width;
			uint16_t height;
		};
		// Paired by index with the texts below: a size added to one list needs its text at the
		// same place in the other.
		constexpr sSize WindowSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};
		constexpr const char* WindowSizeTexts[] = {"960 x 540", "1280 x 720", "1600 x 900", "1920 x 1080"};
		// Paired by index with FrameRateTexts, where 0 stands for "None".
		constexpr uint32_t FrameRateLimits[] = {0, 30, 60, 120, 144};
		constexpr const char* FrameRateTexts[] = {"None", "30", "60", "120", "144"};

		struct sOptionInfo
		{
			const char* label;
			const char* key;
			std::span<const char* const> choices;
		};
		// In the order of eOption.
		constexpr sOptionInfo Infos[] = {
			{"Volume", "volume", VolumeLevels},
			{"Sound", "sound", MutedSound},
			{"Display", "fullscreen", WindowFullscreen},
			{"Window size", "windowSize", WindowSizeTexts},
			{"Vertical sync", "verticalSync", OffOn},
			{"Frame-rate limit", "frameRateLimit", FrameRateTexts},
			{"Jump assist", "jumpAssist", OffOn},
			{"Ghost", "ghostShown", HiddenShown},
			{"HUD", "hudShown", HiddenShown},
			{"Larger text", "largerText", OffOn},
		};
		// Catches a missing or extra row but not a wrong order, which would give options each
		// other's labels and keys.
		static_assert(std::size(Infos) == OptionCount, "one description per option");

		const sOptionInfo& InfoOf(const eOption i_option)
		{
			return Infos[static_cast<size_t>(i_option)];
		}
	}

	cOptions::cOptions()
	{
		// Rounded, because a product just under a whole number would lose a step in a plain cast.
		// A default of 0.7 would give choice 7.
		SetChoice(eOption::Volume, static_cast<size_t>(std::lround(Audio::DefaultVolume * VolumeSteps)));
		// Choice 1 is "On" for the sound and "Shown" for the ghost and the HUD.
		SetChoice(eOption::Sound, 1);
		SetChoice(eOption::Ghost, 1);
		SetChoice(eOption::Hud, 1);
	}

	const char* cOptions::GetLabel(const eOption i_option)
	{
		return InfoOf(i_option).label;
	}

	const char* cOptions::GetKey(const eOption i_option)
	{
		return InfoOf(i_option).key;
	}

	size_t cOptions::GetChoiceCount(const eOption i_option) const
	{
		return InfoOf(i_option).choices.size();
	}

	void cOptions::SetChoice(const eOption i_option, const size_t i_choice)
	{
		// A choice too large becomes the last one; this relies on each option having at least one
		// choice.
		m_choices[static_cast<size_t>(i_option)] = std::min(i_choice, GetChoiceCount(i_option) - 1);
	}

	void cOptions::Change(const eOption i_option, const int i_steps)
	{
		const auto count = static_cast<int>(GetChoiceCount(i_option));
		// Wraps both ways. In C++ the remainder of a negative number is negative or zero, so count
		// is added before the second remainder: volume 0 with -1 step is (0 - 1 + 11) % 11 = 10.
		// The sum is done in int because an unsigned one would wrap.
		const int choice = (static_cast<int>(GetChoice(i_option)) + i_steps % count + count) % count;
		SetChoice(i_option, static_cast<size_t>(choice));
	}

	std::string cOptions::GetText(const eOption i_option) const
	{
		return InfoOf(i_option).choices[GetChoice(i_option)];
	}

	std::string cOptions::GetSettingText(const eOption i_option) const
	{
		char text[32];
		switch (i_option)
		{
		// One decimal is exact enough for tenths: choice 7 is written as 0.7.
		case eOption::Volume: std::snprintf(text, sizeof text, "%.1f", static_cast<double>(GetVolume())); return text;
		case eOption::WindowSize:
		{
			const sSize size = WindowSizes[GetChoice(i_option)];
			std::snprintf(text, sizeof text, "%ux%u", size.width, size.height);
			return text;
		}
		case eOption::FrameRateLimit:
			std::snprintf(text, sizeof text, "%u", FrameRateLimits[GetChoice(i_option)]);
			return text;
		// The options left here have two choices each, so a boolean holds them.
		default: return IsOn(i_option) ? "true" : "false";
		}
	}

	float cOptions::GetVolume() const
	{
		// Divided as floats, since whole numbers would give 0 for each level below the top.
		return static_cast<float>(GetChoice(eOption::Volume)) / static_cast<float>(VolumeSteps);
	}

	sDisplayChoice cOptions::GetDisplay() const
	{
		const sSize size = WindowSizes[GetChoice(eOption::WindowSize)];
		// The values follow the order of sDisplayChoice's members, so reordering that struct would
		// silently change their meaning.
		return {IsOn(eOption::Display), size.width, size.height, IsOn(eOption::VerticalSync),
			FrameRateLimits[GetChoice(eOption::FrameRateLimit)]};
	}
}
