// Any text as "settings.ini", through the same Lua path as start-up: the load ends with an
// outcome, and a resolution the file gave is one the window can have. The same text as a file the
// game writes its options into: the block is replaced, and replacing it again changes nothing.
#include "FuzzSupport.h"

#include <Application/Settings.h>
#include <Application/SettingsBlock.h>

#include <string>
#include <string_view>

namespace
{
	using namespace brenvik;

	void CheckValue(const cOutcome& i_outcome, const uint16_t i_value, const uint16_t i_default)
	{
		Fuzz::Require(i_outcome.Succeeded() ? i_value >= 1 : i_value == i_default,
			"a resolution is 0, or was changed by a failed read");
	}

	void CheckBlockWrite(const std::string_view i_text)
	{
		Settings::cBlockChanges changes;
		changes.SetNumber("volume", 0.5);
		changes.SetString("title", std::string(i_text.substr(0, 16)));
		std::string once;
		std::string twice;
		std::string repair;
		std::string problem;
		Fuzz::Require(Settings::ReplaceBlock(i_text, changes, once, repair, problem), "a valid change was refused");
		Fuzz::Require(once.ends_with(std::string(Settings::BlockEndLine) + "\n"), "the block is not at the end");
		Fuzz::Require(Settings::ReplaceBlock(once, changes, twice, repair, problem), "a rewrite was refused");
		Fuzz::Require(twice == once && repair.empty(), "the game's own file was damaged or changed by a rewrite");
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("settings", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(Settings::FileName, i_data, i_size);
	Settings::ResetForTesting();
	Fuzz::ResetLineCount();
	constexpr uint16_t DefaultWidth = 960;
	constexpr uint16_t DefaultHeight = 540;
	uint16_t width = DefaultWidth;
	uint16_t height = DefaultHeight;
	const cOutcome widthOutcome = Settings::GetResolutionWidth(width);
	const cOutcome heightOutcome = Settings::GetResolutionHeight(height);
	Fuzz::Require(Settings::s_loadOutcome != Outcomes::Unset, "the settings load left no outcome");
	Fuzz::Require(Fuzz::GetLineCount() > 0, "the settings load logged nothing");
	CheckValue(widthOutcome, width, DefaultWidth);
	CheckValue(heightOutcome, height, DefaultHeight);
	CheckBlockWrite(std::string_view(reinterpret_cast<const char*>(i_data), i_size));
	return 0;
}
