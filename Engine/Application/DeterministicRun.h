// DeterministicRun: replays and recordings, the runs that tests and benchmarks play.
//
// In a replay the clock is virtual, so that every loop pass counts exactly one step, and the
// keys and the pad's controls come from the replay file instead of the keyboard and the pad; the application is asked
// to exit in the pass that runs the replay's last step. The same replay therefore gives the same steps, the same keys
// at each step and so the same log on every run, whatever the machine's speed. A recording writes the keys and controls
// that were down each time the application read them after its steps; it is written when the program ends. A replay
// gives the loop those keys at the same points, so that what reads them before a step, in it or after it sees what
// the recorded run saw.
//
// The replay file is text:
//   <game>-replay 2      the game's name as SetGameName gave it ("brenvik" until then)
//   keys <action> [key ...]   the keys the action played with (PinKeys), one line per action
//   set <name> <value>   a setting the run acted on (PinBool)
//   <step> [key ...] [+key ...]   exactly these keys are down after this step (counted from 1): the input read
//                        after it and the steps that follow see them; a "+key" was also pressed since the line
//                        before and let go again (or let go and pressed anew), which its state alone cannot show
//   ...
//   <step> end           the replay's last step
// Steps rise from line to line, but the end line may share the step of the line before it;
// keys are named as KeyNames names them, in any case, a name with a space in double quotes
// ("Left Shift"), and the pad's controls GamepadLeft, GamepadRight, GamepadUp, GamepadDown,
// GamepadSouth, GamepadStart, GamepadBack and GamepadEast; a line may be empty or start with '#'. The "keys"
// and "set" lines come before the first step. A recording writes version 2. Version 1 ("<game>-replay 1")
// has neither those lines nor "+key": it plays with the bindings and settings of the machine it is played on.
// A pass that stands still at time scale 0 (a pause) counts as a step here, so that a replay's
// keys go on through a pause; a replay with pauses is the same replay without them, its later
// lines moved on by the passes paused.
//
// Threads: Load, StartRecording and WriteRecording on the main thread before start-up or after
// clean-up; BeginLoop, BeginPass, ReplayThrough, EndSteps, BeginStep and GetStepNumber on the
// application-loop thread only.
#pragma once

#include "Keyboard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::Application::DeterministicRun
{
	// From `step` on, the input (a Keyboard::eKey, or Keyboard::KeyCount + a Gamepad::eControl)
	// is down or up. The changes of one step follow each other.
	struct sKeyChange
	{
		uint64_t step;
		uint16_t input;
		bool isDown;
	};

	// The last step a replay may name: 24 hours at 60 steps a second, so that the replay of a best run set late in a
	// long session (it holds the whole session's keys) still plays. --verify plays one as fast as it can (some ten
	// seconds for a day), so a step far beyond would hold it for days; a line past it is refused with its number.
	inline constexpr uint64_t LastReplayStep = 24 * 60 * 60 * 60;
	// The largest replay file read: a recording writes a line only where its keys change, and this holds some three
	// million such lines, far more than a day of play makes; a larger file is refused from its size, before it is read.
	inline constexpr uint64_t LargestReplayFile = 64u << 20;

	// The name a replay's first line carries, for replays read and written from now on. Main thread, before
	// start-up.
	void SetGameName(std::string_view i_name);
	// Reads a replay of at most LargestReplayFile bytes; from then on the run is a replay. False with o_problem naming
	// the line, or the file when it is too large.
	bool LoadReplay(const char* i_path, std::string& o_problem);
	// Parses replay text; what LoadReplay does once the file is read. i_name stands for the file.
	bool ParseReplay(std::string_view i_text, const char* i_name, std::string& o_problem);
	bool IsReplaying();
	// True in a replay of version 1, which shows no press between steps: a press there is only
	// a key going down from one step to the next.
	bool IsReplayingKeysOnly();

	// The keys an action plays with, so that a run replays the same wherever it is played: a
	// recording keeps io_keys; a version 2 replay replaces them with its own for i_action, or
	// with i_defaults when it has none; a version 1 replay leaves them. Main thread, before the loop.
	void PinKeys(
		std::string_view i_action, const std::vector<Keyboard::eKey>& i_defaults, std::vector<Keyboard::eKey>& io_keys);
	// PinKeys for a boolean setting the run acts on: the value to act on.
	bool PinBool(std::string_view i_name, bool i_value, bool i_default);
	// PinBool for a setting that replays began to name later: a replay without its line (version 1 too) acts on
	// i_before, whatever the local settings say, so that it plays as it did when it was recorded.
	bool PinLaterBool(std::string_view i_name, bool i_value, bool i_before);
	// Ends a replay or recording, forgets what was pinned and restores the system clock (for tests, and for a
	// second run in one process).
	void Reset();

	// Keeps the keys of every step from now on; with a path, WriteRecording writes them there at exit.
	void StartRecording(const char* i_path);
	bool IsRecording();
	// Writes what was recorded, replacing the file whole (AtomicFile); false with o_problem when it cannot be
	// written, the file at the path left as it was. Nothing without a path.
	bool WriteRecording(std::string& o_problem);
	// The recording as the replay file's text.
	std::string FormatRecording();
	// The changes recorded so far, as far as the steps of the pass before. Application-loop thread.
	const sKeyChange* GetRecordedChanges(size_t& o_count);
	// A replay's text from i_count changes and its last step. Any thread.
	std::string FormatReplay(const sKeyChange* i_changes, size_t i_count, uint64_t i_lastStep);
	// FormatReplay of steps i_firstStep (at least 1) to i_lastStep alone, numbered from 1: what was down before it is
	// down from the first line on, and i_press (an input as sKeyChange names it) is pressed at that first step. For
	// one run cut from a long recording, its start replayed by a press. Any thread.
	std::string FormatReplayFrom(
		const sKeyChange* i_changes, size_t i_count, uint64_t i_firstStep, uint64_t i_lastStep, uint16_t i_press);

	// The loop's set-up, once the step period is known: a replay's clock counts one step per pass.
	void BeginLoop(float i_stepPeriod);
	// At the start of each pass, with the steps already run (paused passes counted); a replay
	// sets the keys as far as that step, which a live run read before the step to come and
	// recorded there. True when the pass to come runs the replay's last step.
	bool BeginPass(uint64_t i_stepsDone);
	// A replay sets the keys as far as i_step: a paused pass's, which a recording writes at its
	// end, and the last pass's, read after its steps. Nothing outside a replay.
	void ReplayThrough(uint64_t i_step);
	// After the application read its keys following the steps of a pass.
	void EndSteps(uint64_t i_stepsDone);
	// Before each step, and in each pass that stands still (which counts as one), with its number as replays
	// count steps.
	void BeginStep(uint64_t i_step);
	// The step being run (or last run, or the pass standing still) as replays count steps, for cutting a recording
	// at it; 0 before the first. Application-loop thread.
	uint64_t GetStepNumber();
}
