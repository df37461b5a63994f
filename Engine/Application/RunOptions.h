// sRunOptions: the command-line options of an unattended or deterministic run. Without any,
// the program runs exactly as a user starts it. Main thread only, before start-up.
#pragma once

#include <cstdint>

namespace brenvik::Application
{
	struct sRunOptions
	{
		// No visible window: SDL's offscreen video driver; message boxes go to standard error.
		bool isHeadless = false;
		// The last drawn frame is written there as PNG at exit.
		const char* screenshotPath = nullptr;
		// Once this many frames have been drawn the program asks to exit, as Escape does. 0: never.
		uint32_t frameLimit = 0;
		// Keys come from this replay, on a virtual clock (DeterministicRun.h).
		const char* replayPath = nullptr;
		// The keys read at each step are written there at exit, as a replay.
		const char* recordPath = nullptr;
		// Starts with the sound muted, as the M key does.
		bool isMuted = false;
	};

	// Reads --headless, --screenshot FILE, --frames N, --replay FILE, --record FILE and --mute.
	// Anything else prints the usage to standard error and gives false.
	bool ParseRunOptions(int i_argumentCount, const char* const* i_arguments, sRunOptions& o_options);
	// What must hold before start-up for the options to act; false, with the problem on
	// standard error, when a replay cannot be read.
	bool ApplyRunOptions(const sRunOptions& i_options);
	// What the options leave to do once the run has ended: the recording.
	void FinishRunOptions(const sRunOptions& i_options);

	// The platform half: make windows without a display.
	void UseHeadlessDisplay();
}
