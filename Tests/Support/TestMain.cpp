// Every suite runs inside its own scratch directory, so "brenvik.log" and "settings.ini" of
// one run never meet those of another.
#include "cScratchDirectory.h"

#include <Application/DeterministicRun.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	// The suites play and write this tree's game's replays.
	brenvik::Application::DeterministicRun::SetGameName("parvelle");
	int result = 0;
	{
		const brenvik::Testing::cScratchDirectory scratch;
		result = RUN_ALL_TESTS();
	}
#if defined(__SANITIZE_ADDRESS__)
	// Leaks are looked for here, while every library is still loaded: at exit, once the GL
	// driver has been unloaded, the leak checker itself can crash on what the driver left.
	__lsan_do_leak_check();
#endif
	return result;
}
