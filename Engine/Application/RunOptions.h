// sRunOptions: the command-line options of an unattended or deterministic run. Without any,
// the program runs exactly as a user starts it. Main thread only, before start-up.
#pragma once

#include <cstdint>
#include <vector>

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
		// False: frames are handed over but nothing is drawn or presented (only the simulation counts).
		bool isDrawing = true;
		// Starts with the sound muted, as the M key does.
		bool isMuted = false;
		// No screen overlay: for comparisons and clean pictures.
		bool isOverlayHidden = false;
		// The debug views shown from the start, one bit per DebugViews::eView (--debug-view NAME).
		uint8_t shownDebugViews = 0;
		// Built assets that change under data/ are loaded again while running (LiveReload.h).
		bool isWatching = false;
		// Arguments that are no option (a launcher may pass a file): logged and ignored.
		std::vector<const char*> ignoredArguments;
	};

	// What an application adds to the engine's usage, which --help prints and a misused option shows.
	struct sApplicationUsage
	{
		// Names its user folders, as Locations::Settle takes it, for the usage's last part: where the files go.
		const char* name = "brenvik";
		// Its options on the usage line: "[--no-records] [--verify FILE]".
		const char* synopsis = "";
		// A line for each of its options, then any notes; every line ends in a line feed.
		const char* options = "";
		// Its own exit codes after the engine's 0, 1 and 2, as "  3  what it means\n" lines.
		const char* exitCodes = "";
		// Where its own files go, after the engine's, as "  ...\n" lines.
		const char* files = "";
	};

	enum class eRunOptionsVerdict
	{
		Run,
		// --help or --version was answered on standard output: exit 0.
		Answered,
		// A known option lacks its value: the usage went to standard error; exit 2.
		Misused,
	};

	// Reads --headless, --screenshot FILE, --frames N, --replay FILE, --record FILE, --mute, --no-hud,
	// --debug-view NAME, --watch,
	// --help and --version (which prints "<i_programVersion> (<graphics API>)"); see the verdicts.
	// An option's value is never empty nor another option (IsOptionValue). i_usage joins the usage.
	eRunOptionsVerdict ParseRunOptions(int i_argumentCount, const char* const* i_arguments,
		const char* i_programVersion, sRunOptions& o_options, const sApplicationUsage& i_usage = {});
	// Whether an option may take i_argument as its value: not empty, and not starting with "--" (a file of
	// such a name is written ./--name), so that a forgotten value never swallows the next option.
	bool IsOptionValue(const char* i_argument);
	// Says on standard error that i_option needs a valid value, with the usage; gives Misused.
	eRunOptionsVerdict RefuseOption(const char* i_program, const char* i_option, const sApplicationUsage& i_usage);
	// What must hold before start-up for the options to act, with their files taken from the
	// starting folder (Locations); false, with the problem on standard error, when a replay
	// cannot be read. Logs each ignored argument.
	bool ApplyRunOptions(const sRunOptions& i_options);
	// What the options leave to do once the run has ended: the recording.
	void FinishRunOptions(const sRunOptions& i_options);

	// The platform half: make windows without a display.
	void UseHeadlessDisplay();
}
