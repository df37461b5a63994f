// Any text as "settings.ini", through the same Lua path as start-up: the load ends with an
// outcome, and a resolution the file gave is one the window can have.
#include "FuzzSupport.h"

#include <Application/Settings.h>

namespace
{
	using namespace brenvik;

	void CheckValue(const cOutcome& i_outcome, const uint16_t i_value, const uint16_t i_default)
	{
		Fuzz::Require(i_outcome.Succeeded() ? i_value >= 1 : i_value == i_default,
			"a resolution is 0, or was changed by a failed read");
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
	return 0;
}
