// Rebinding while the program runs: an action moved to a key or a pad control, set back to its defaults, the
// actions a key is bound to twice, the next press captured, and the bindings kept in settings.ini for the next start.
#include <Application/cActionMap.h>
#include <Application/cInputCapture.h>
#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Application/SettingsBlock.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::cInputCapture;
		using Application::Gamepad::eControl;
		using Application::Keyboard::eKey;
		namespace Keyboard = Application::Keyboard;
		namespace Gamepad = Application::Gamepad;
		namespace DeterministicRun = Application::DeterministicRun;

		// An action's index is its place in the order of the Add calls in MakeActions, so an
		// action added between them shifts those after it.
		constexpr size_t Left = 0;
		constexpr size_t Jump = 1;
		constexpr size_t Restart = 2;
		constexpr size_t Quit = 3;
		// The settings name "K" must resolve to this same value, which the tests of the keys table
		// check.
		const eKey K = static_cast<eKey>(14);

		// The defaults the tests compare against. Left has two keys, to show whether a rebinding
		// touches one or the whole list, and Quit has no pad control, to show one being given
		// where there was none.
		Application::cActionMap MakeActions()
		{
			Application::cActionMap actions;
			actions.Add("left", {eKey::Left, eKey::A}, {eControl::Left});
			actions.Add("jump", {eKey::Space}, {eControl::South});
			actions.Add("restart", {eKey::R}, {eControl::Back});
			actions.Add("quit", {eKey::Escape}, {});
			return actions;
		}

		// Settings, log, keyboard, pad and deterministic run are state shared by the whole
		// process, so it is reset on both sides of a test and no binding or press leaks into the
		// next. The scratch directory is a member: it exists before the constructor's body runs
		// and goes after the destructor's body, so the log is closed while its folder is still
		// there.
		class RebindingTest : public testing::Test
		{
		protected:
			RebindingTest()
			{
				Settings::ResetForTesting();
				Log::EnsureOpen();
				Keyboard::Reset();
				Gamepad::Reset();
			}
			~RebindingTest() override
			{
				DeterministicRun::Reset();
				Log::Close();
				Settings::ResetForTesting();
				Keyboard::Reset();
				Gamepad::Reset();
			}

			Testing::cScratchDirectory m_directory;
		};

		// Presses and releases with no look at the keyboard in between. Afterwards the key is up,
		// so code that checks only whether it is down misses the tap, while code that counts
		// presses sees it.
		void Tap(const eKey i_key)
		{
			Keyboard::SetKeyDown(i_key, true);
			Keyboard::SetKeyDown(i_key, false);
		}

		void TapPad(const eControl i_control)
		{
			Gamepad::SetDown(i_control, true);
			Gamepad::SetDown(i_control, false);
		}
	}

	TEST_F(RebindingTest, AKeyOrAControlReplacesItsKindAloneAndResetGivesBackWhatAddGave)
	{
		Application::cActionMap actions = MakeActions();
		ASSERT_TRUE(actions.RebindKey(Jump, K));
		ASSERT_TRUE(actions.RebindControl(Quit, eControl::East));
		// Left keeps both of its keys, Left and A, since a new pad control replaces the list of
		// controls and leaves the list of keys alone.
		ASSERT_TRUE(actions.RebindControl(Left, eControl::Up));
		EXPECT_EQ(actions.GetKeys(Jump), std::vector<eKey>{K});
		EXPECT_EQ(actions.GetControls(Jump), std::vector<eControl>{eControl::South});
		EXPECT_EQ(actions.GetKeys(Quit), std::vector<eKey>{eKey::Escape});
		EXPECT_EQ(actions.GetControls(Quit), std::vector<eControl>{eControl::East});
		EXPECT_EQ(actions.GetKeys(Left), (std::vector<eKey>{eKey::Left, eKey::A}));

		Keyboard::SetKeyDown(eKey::Space, true);
		EXPECT_FALSE(actions.IsDown(Jump)) << "the old key plays it no more";
		Keyboard::SetKeyDown(eKey::Space, false);
		// The key is up again by the time of the check, so WasPressed has to go by the count of
		// presses.
		Tap(K);
		EXPECT_TRUE(actions.WasPressed(Jump));
		TapPad(eControl::East);
		EXPECT_TRUE(actions.WasPressed(Quit));

		EXPECT_FALSE(actions.RebindKey(99, K)) << "no such action";
		// A refused rebinding must change nothing: Jump is still on K afterwards.
		EXPECT_FALSE(actions.RebindKey(Jump, static_cast<eKey>(1))) << "a key without a name";
		EXPECT_EQ(actions.GetKeys(Jump), std::vector<eKey>{K});

		// The defaults are the lists given to Add, so Quit goes back to having no pad control
		// rather than keeping East.
		actions.ResetToDefaults();
		EXPECT_EQ(actions.GetKeys(Jump), std::vector<eKey>{eKey::Space});
		EXPECT_EQ(actions.GetControls(Quit), std::vector<eControl>{});
		EXPECT_EQ(actions.GetControls(Left), std::vector<eControl>{eControl::Left});
	}

	// The key that was pressed to rebind is still held when the rebinding takes it: it must not act at once.
	TEST_F(RebindingTest, ANewKeyHeldAsItIsBoundActsOnlyWhenPressedAgain)
	{
		Application::cActionMap actions = MakeActions();
		Keyboard::SetKeyDown(K, true);
		// The press of K was counted before the binding. RebindKey has to treat that count as
		// already seen, or Jump would fire from the press that chose the key. IsDown goes by the
		// present state and is true at once.
		ASSERT_TRUE(actions.RebindKey(Jump, K));
		EXPECT_TRUE(actions.IsDown(Jump));
		EXPECT_FALSE(actions.WasPressed(Jump));
		Keyboard::SetKeyDown(K, false);
		EXPECT_FALSE(actions.WasPressed(Jump));
		// Going up and down again adds a press that the action has not seen.
		Keyboard::SetKeyDown(K, true);
		EXPECT_TRUE(actions.WasPressed(Jump));
	}

	TEST_F(RebindingTest, TheOtherActionsOfAKeyOrControlAreFoundSoTheScreenCanSayBoundTwice)
	{
		Application::cActionMap actions = MakeActions();
		EXPECT_EQ(actions.FindOthersBoundTo(Jump, eKey::Space), std::vector<size_t>{});
		// A key already in use is accepted, not refused or taken from its action: R now plays
		// Restart, Jump and Quit. The search leaves out the action asked about and gives the
		// others in index order, so Jump gets Restart and Quit, while Restart gets Jump and Quit.
		ASSERT_TRUE(actions.RebindKey(Jump, eKey::R));
		ASSERT_TRUE(actions.RebindKey(Quit, eKey::R));
		EXPECT_EQ(actions.FindOthersBoundTo(Jump, eKey::R), (std::vector<size_t>{Restart, Quit}));
		EXPECT_EQ(actions.FindOthersBoundTo(Restart, eKey::R), (std::vector<size_t>{Jump, Quit}));
		ASSERT_TRUE(actions.RebindControl(Jump, eControl::Back));
		EXPECT_EQ(actions.FindOthersBoundTo(Jump, eControl::Back), std::vector<size_t>{Restart});
		EXPECT_EQ(actions.FindOthersBoundTo(Left, eControl::South), std::vector<size_t>{});
	}

	TEST_F(RebindingTest, ACaptureTakesTheFirstNamedPressAfterItsStartAndEscapeOrEastCancelIt)
	{
		struct sCase
		{
			// The key and the control are compared only when the result is of their kind, so the
			// other cases leave them at {}.
			const char* name;
			void (*press)();
			cInputCapture::eResult result;
			eKey key;
			eControl control;
		};
		using eResult = cInputCapture::eResult;
		// The press runs between Start and the first Poll after it. Two presses in that gap have
		// no order in time: W is tapped before D, yet D is taken because its code is lower. Escape
		// and East cancel, so a capture can't yield them as a binding. Letting go of Return is no
		// press, so the capture goes on waiting.
		const sCase cases[] = {
			{"nothing yet", [] {}, eResult::Waiting, {}, {}},
			{"a key held since before the start", [] { Keyboard::SetKeyDown(eKey::Return, false); }, eResult::Waiting,
				{}, {}},
			{"a key tapped between two polls", [] { Tap(K); }, eResult::Key, K, {}},
			{"the lowest of two keys", [] { Tap(eKey::W), Tap(eKey::D); }, eResult::Key, eKey::D, {}},
			{"a key without a name", [] { Tap(static_cast<eKey>(1)); }, eResult::Waiting, {}, {}},
			{"a pad button", [] { TapPad(eControl::Back); }, eResult::Control, {}, eControl::Back},
			{"Escape", [] { Tap(eKey::Escape); }, eResult::Cancelled, {}, {}},
			{"East", [] { TapPad(eControl::East); }, eResult::Cancelled, {}, {}},
			{"Escape wins over a key of the same step", [] { Tap(eKey::A), Tap(eKey::Escape); }, eResult::Cancelled, {},
				{}},
		};
		for (const sCase& test : cases)
		{
			SCOPED_TRACE(test.name);
			// Return chose the action to rebind and is still held.
			Keyboard::SetKeyDown(eKey::Return, true);
			cInputCapture capture;
			EXPECT_EQ(capture.Poll(), eResult::Idle);
			// Start marks the point from which presses count. The Return already held comes before
			// it and must not be taken as the new key.
			capture.Start();
			test.press();
			const eResult result = capture.Poll();
			EXPECT_EQ(result, test.result);
			if (result == eResult::Key)
			{
				EXPECT_EQ(capture.GetKey(), test.key);
			}
			if (result == eResult::Control)
			{
				EXPECT_EQ(capture.GetControl(), test.control);
			}
			// A key, a control or a cancel ends the capture and is reported once, then Poll says
			// Idle until another Start. Without a result it keeps waiting.
			EXPECT_EQ(capture.Poll(), result == eResult::Waiting ? eResult::Waiting : eResult::Idle);
			// Lets go of Return, so that the next case presses it afresh.
			Keyboard::Reset();
		}
	}

	// Only press counts decide, so a replay of the same keys takes the same key at the same step.
	TEST_F(RebindingTest, ACaptureInAReplayTakesTheKeyOfTheRecordedRunAtTheSameStep)
	{
		// Runs six steps and returns the step at which the capture got a key, together with that
		// key. Live, K is tapped in step 4 and the result is step 4 with K. In the replay nothing
		// is tapped here: the key has to come out of the recording.
		const auto play = [](const bool i_isLive)
		{
			cInputCapture capture;
			capture.Start();
			for (uint64_t step = 1; step <= 6; ++step)
			{
				if (i_isLive && step == 4)
				{
					Tap(K);
				}
				// The step's input is recorded or played back before the poll, so both runs poll
				// at the same point of a step.
				i_isLive ? DeterministicRun::EndSteps(step) : DeterministicRun::ReplayThrough(step);
				if (capture.Poll() == cInputCapture::eResult::Key)
				{
					return std::make_pair(step, capture.GetKey());
				}
			}
			// Step 0 lies outside the loop's 1 to 6 and stands for no key taken. Two runs that
			// both failed would compare equal, which is why the live key is also checked against K
			// at the end.
			return std::make_pair(uint64_t{0}, eKey::Escape);
		};
		DeterministicRun::StartRecording(nullptr);
		const auto live = play(true);
		// The recording is turned into text before Reset. The keyboard is reset too, so the second
		// run starts without the live run's tap.
		const std::string recording = DeterministicRun::FormatRecording();
		DeterministicRun::Reset();
		Keyboard::Reset();
		std::string problem;
		ASSERT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
		DeterministicRun::BeginLoop(1.0f / 60.0f);
		EXPECT_EQ(play(false), live) << recording;
		EXPECT_EQ(live.second, K);
	}

	TEST_F(RebindingTest, TheKeysTableTakesPadControlNamesAndAListOfOneKindLeavesTheOther)
	{
		// Jump names both kinds and has both replaced. Restart names a pad control alone and keeps
		// its key R; left names a key alone and keeps its pad control.
		m_directory.WriteFile(Settings::FileName,
			"keys = { jump = {\"K\", \"GamepadEast\"}, restart = {\"GamepadSouth\"}, left = {\"J\"} }\n");
		Application::cActionMap actions = MakeActions();
		const Testing::cLogCapture capture;
		actions.ApplyKeySettings();
		EXPECT_EQ(actions.GetKeys(Jump), std::vector<eKey>{K});
		EXPECT_EQ(actions.GetControls(Jump), std::vector<eControl>{eControl::East});
		EXPECT_EQ(actions.GetKeys(Restart), std::vector<eKey>{eKey::R});
		EXPECT_EQ(actions.GetControls(Restart), std::vector<eControl>{eControl::South});
		EXPECT_EQ(actions.GetControls(Left), std::vector<eControl>{eControl::Left});
		EXPECT_TRUE(capture.HasLine("User settings defined the keys of jump as \"K\", \"GamepadEast\""));
	}

	TEST_F(RebindingTest, BindingsWrittenToTheBlockAreTheNextStartsAndThePlayersLinesStay)
	{
		const std::string players = "-- mine\nkeys = { left = {\"J\"} }\nvolume = 0.4\n";
		m_directory.WriteFile(Settings::FileName, players);
		{
			Application::cActionMap actions = MakeActions();
			// The player's J for left is taken in first, as a real start would do, so the bindings
			// are written with it in force.
			actions.ApplyKeySettings();
			ASSERT_TRUE(actions.RebindKey(Jump, K));
			ASSERT_TRUE(actions.RebindControl(Quit, eControl::East));
			ASSERT_EQ(actions.WriteBindings(), Outcomes::Success);
		}
		const std::string text = m_directory.ReadFile(Settings::FileName);
		// The player's text must stay byte for byte at the front of the file; what the game adds
		// comes after it.
		EXPECT_EQ(text.substr(0, players.size()), players);

		// Stands for a new start: the settings are read again from the file, and the new action
		// map holds the defaults, so K and GamepadEast below can only have come from what was
		// written.
		Settings::ResetForTesting();
		DeterministicRun::Reset();
		Application::cActionMap next = MakeActions();
		next.ApplyKeySettings();
		EXPECT_EQ(next.GetKeys(Left), std::vector<eKey>{static_cast<eKey>(13)}) << "the player's own J, kept";
		EXPECT_EQ(next.GetKeys(Jump), std::vector<eKey>{K});
		EXPECT_EQ(next.GetControls(Jump), std::vector<eControl>{eControl::South});
		EXPECT_EQ(next.GetControls(Quit), std::vector<eControl>{eControl::East});
		EXPECT_EQ(next.GetKeys(Restart), std::vector<eKey>{eKey::R});
		float volume = 0.0f;
		EXPECT_EQ(Settings::GetVolume(volume), Outcomes::Success);
		EXPECT_EQ(volume, 0.4f);
	}

	// A recording names pad controls only when they are not the defaults, so every run on the defaults records the
	// line it always did; a replay's line without controls plays the defaults, one with them plays those.
	TEST_F(RebindingTest, AReplayPinsPadControlsOnlyWhenTheyAreNotTheDefaults)
	{
		// Quit gets a pad control it does not have by default, while jump stays on its defaults.
		// The recorded lines differ accordingly: "keys jump Space" ends right after the key, "keys
		// quit Escape GamepadEast" names the control.
		m_directory.WriteFile(Settings::FileName, "keys = { quit = {\"Escape\", \"GamepadEast\"} }\n");
		DeterministicRun::StartRecording(nullptr);
		MakeActions().ApplyKeySettings();
		DeterministicRun::EndSteps(1);
		const std::string recording = DeterministicRun::FormatRecording();
		EXPECT_NE(recording.find("\nkeys jump Space\n"), std::string::npos) << recording;
		EXPECT_NE(recording.find("\nkeys quit Escape GamepadEast\n"), std::string::npos) << recording;
		DeterministicRun::Reset();

		Settings::ResetForTesting();
		// This machine's settings now disagree with the recording on both kinds for jump. The
		// replay's line must win: Space instead of W, and, since it names no control, the default
		// South instead of GamepadBack.
		m_directory.WriteFile(Settings::FileName, "keys = { jump = {\"W\", \"GamepadBack\"} }\n");
		std::string problem;
		ASSERT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem;
		Application::cActionMap replayed = MakeActions();
		replayed.ApplyKeySettings();
		EXPECT_EQ(replayed.GetKeys(Jump), std::vector<eKey>{eKey::Space}) << "the replay's, not this machine's";
		EXPECT_EQ(replayed.GetControls(Jump), std::vector<eControl>{eControl::South});
		EXPECT_EQ(replayed.GetControls(Quit), std::vector<eControl>{eControl::East});
	}

	// The best run's replay is cut from a long session: after a rebinding it must play with the new keys, while the
	// whole session's replay starts with the old ones and makes the same rebinding from its own keys.
	TEST_F(RebindingTest, AReplayCutAfterARebindingPlaysWithTheNewBindingsAndTheWholeOneWithTheOld)
	{
		// Recording starts before the key settings are applied, so that the bindings in force at
		// the start get into it.
		DeterministicRun::StartRecording(nullptr);
		Application::cActionMap actions = MakeActions();
		actions.ApplyKeySettings();
		for (uint64_t step = 1; step <= 6; ++step)
		{
			DeterministicRun::BeginStep(step);
			// The rebinding happens inside step 3, after BeginStep. A replay cut from step 3
			// therefore still opens with Space and one cut from step 4 opens with K and
			// GamepadEast.
			if (step == 3)
			{
				ASSERT_TRUE(actions.RebindKey(Jump, K));
				ASSERT_TRUE(actions.RebindControl(Jump, eControl::East));
			}
			DeterministicRun::EndSteps(step);
		}
		const std::string whole = DeterministicRun::FormatRecording();
		size_t count = 0;
		const DeterministicRun::sKeyChange* const changes = DeterministicRun::GetRecordedChanges(count);
		// Keys and pad controls share one numbering here: a control's number is KeyCount plus its
		// own value, so it can't collide with a key's.
		constexpr auto Back = static_cast<uint16_t>(Keyboard::KeyCount + static_cast<size_t>(eControl::Back));
		const std::string fromTheStep = DeterministicRun::FormatReplayFrom(changes, count, 3, 6, Back);
		const std::string later = DeterministicRun::FormatReplayFrom(changes, count, 4, 6, Back);
		EXPECT_NE(whole.find("\nkeys jump Space\n"), std::string::npos) << whole;
		EXPECT_NE(fromTheStep.find("\nkeys jump Space\n"), std::string::npos) << fromTheStep;
		EXPECT_NE(later.find("\nkeys jump K GamepadEast\n"), std::string::npos) << later;
		EXPECT_NE(later.find("\nkeys left Left A\n"), std::string::npos) << later;

		// Step 6 has ended, so the reset counts from step 7. A replay cut there opens with Space
		// again and names no control, as South is the default.
		actions.ResetToDefaults();
		EXPECT_NE(DeterministicRun::FormatReplayFrom(changes, count, 7, 7, Back).find("\nkeys jump Space\n"),
			std::string::npos);
	}
}
