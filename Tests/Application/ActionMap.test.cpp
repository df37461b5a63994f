// Actions: settings.ini's "keys" table rebinding a game's actions, and an action read from its
// keys and pad controls together.
#include <Application/cActionMap.h>
#include <Application/KeyNames.h>
#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Gamepad::eControl;
		using Application::Keyboard::eKey;
		using tKeyNames = std::map<std::string, std::vector<std::string>>;

		// The order must be that of the Add calls in MakeActions: KeysOf uses a position here as
		// the action's index, and the tests' constants Right = 1 and Jump = 2 count the same way.
		const char* const ActionNames[] = {"left", "right", "jump", "restart", "pause", "quit"};

		// Builds the six actions with the defaults that DefaultsWith repeats as names; a default
		// changed here must change there too. The order of the calls gives each action its index,
		// and is also the order in which the expected log lines name the actions.
		Application::cActionMap MakeActions()
		{
			Application::cActionMap actions;
			actions.Add("left", {eKey::Left, eKey::A}, {eControl::Left});
			actions.Add("right", {eKey::Right, eKey::D}, {eControl::Right});
			actions.Add("jump", {eKey::Space}, {eControl::South});
			actions.Add("restart", {eKey::R}, {eControl::Back});
			actions.Add("pause", {eKey::P}, {eControl::Start});
			actions.Add("quit", {eKey::Escape}, {});
			return actions;
		}

		// Turns the keys into names by action, so that a failed comparison prints readable text.
		// An action without keys gets no entry at all, which makes it differ from an expected map
		// that lists it.
		tKeyNames KeysOf(const Application::cActionMap& i_actions)
		{
			tKeyNames names;
			for (size_t action = 0; action < std::size(ActionNames); ++action)
			{
				for (const eKey key : i_actions.GetKeys(action))
				{
					names[ActionNames[action]].push_back(Application::Keyboard::GetKeyName(key));
				}
			}
			return names;
		}

		// The defaults with i_changes over them.
		tKeyNames DefaultsWith(const tKeyNames& i_changes)
		{
			tKeyNames names = {{"left", {"Left", "A"}}, {"right", {"Right", "D"}}, {"jump", {"Space"}},
				{"restart", {"R"}}, {"pause", {"P"}}, {"quit", {"Escape"}}};
			for (const auto& [action, keys] : i_changes)
			{
				// Replaces the whole list instead of adding to it: {"jump", {"R"}} leaves jump
				// with R alone, without Space.
				names[action] = keys;
			}
			return names;
		}

		// Puts the opening shared by the complaints about wrong entries before i_text; the lines
		// about accepted keys begin differently and are written out in full.
		std::string Line(const std::string& i_text)
		{
			return "The user settings file settings.ini specifies " + i_text;
		}

		// Settings, keyboard and pad are state shared by the whole process, so they are reset both
		// before and after each test: a key left down or a file already loaded would otherwise
		// reach the next test.
		class ActionMapTest : public testing::Test
		{
		protected:
			ActionMapTest()
			{
				Settings::ResetForTesting();
				Log::EnsureOpen();
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
			}
			~ActionMapTest() override
			{
				Log::Close();
				Settings::ResetForTesting();
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
			}
		};
	}

	TEST_F(ActionMapTest, EachKeysEntryGivesOneLineAndOnlyAValidListReplacesItsActionsKeys)
	{
		struct sCase
		{
			const char* name;
			// The complete text of settings.ini for this case, run as Lua.
			std::string contents;
			// The expected lines in the order written, without those that mention the resolution.
			std::vector<std::string> lines;
			// The keys expected of all six actions, not just the changed ones, so that a change to
			// an unrelated action fails too.
			tKeyNames keys;
		};
		const std::string keep = " keeps its default keys";
		const std::string noAction =
			", which is no action (the actions are left, right, jump, restart, pause and quit)";
		// An action's list counts as a whole or not at all: with "Left" and "Lfet", left keeps
		// both Left and A. Key numbers in the lines start at 1, so in {"R", 5, true, ""} the 5 is
		// key 2. A list with a hole is refused as a table, as Lua does not define one length for
		// it. A repeated key is dropped, so four names for jump give three keys. In the last case
		// jump's new R meets the R that restart has by default, so a clash needs only one rebound
		// action.
		const sCase cases[] = {
			{"no keys", "otherSetting = 1\n", {}, DefaultsWith({})},
			{"every action",
				"keys = { left = {\"Left\", \"A\"}, right = {\"Right\", \"D\"}, jump = {\"Space\", \"Up\", \"W\"}, "
				"restart = {\"R\"}, pause = {\"P\"}, quit = {\"Escape\"} }\n",
				{"User settings defined the keys of left as \"Left\", \"A\"",
					"User settings defined the keys of right as \"Right\", \"D\"",
					"User settings defined the keys of jump as \"Space\", \"Up\", \"W\"",
					"User settings defined the keys of restart as \"R\"",
					"User settings defined the keys of pause as \"P\"",
					"User settings defined the keys of quit as \"Escape\""},
				DefaultsWith({{"jump", {"Space", "Up", "W"}}})},
			{"not a table", "keys = \"WASD\"\n", {Line("a string for keys instead of a table")}, DefaultsWith({})},
			{"an unknown name among good ones, the others still rebound",
				"keys = { left = {\"Left\", \"Lfet\"}, quit = {\"F5\"} }\n",
				{Line("\"Lfet\" as key 2 of left, which is no key name; left" + keep),
					"User settings defined the keys of quit as \"F5\""},
				DefaultsWith({{"quit", {"F5"}}})},
			{"a name instead of a list", "keys = { right = \"D\" }\n",
				{Line("a string for the keys of right instead of a list of key names; right" + keep)},
				DefaultsWith({})},
			{"a table that is no list", "keys = { pause = { key = \"P\" } }\n",
				{Line("a table for the keys of pause instead of a list of key names; pause" + keep)}, DefaultsWith({})},
			{"a list with a hole", "keys = { pause = { \"P\", nil, \"Q\" } }\n",
				{Line("a table for the keys of pause instead of a list of key names; pause" + keep)}, DefaultsWith({})},
			{"an empty list", "keys = { jump = {} }\n", {Line("an empty list for the keys of jump; jump" + keep)},
				DefaultsWith({})},
			{"each wrong entry its own line", "keys = { restart = {\"R\", 5, true, \"\"} }\n",
				{Line("a number as key 2 of restart instead of a key name; restart" + keep),
					Line("a boolean as key 3 of restart instead of a key name; restart" + keep),
					Line("\"\" as key 4 of restart, which is no key name; restart" + keep)},
				DefaultsWith({})},
			{"unknown actions, in the order of their names, after the game's",
				"keys = { zoom = {\"Z\"}, Jump = {\"W\"}, \"Space\", jump = {\"W\"} }\n",
				{"User settings defined the keys of jump as \"W\"", Line("keys for \"Jump\"" + noAction),
					Line("keys for [1]" + noAction), Line("keys for \"zoom\"" + noAction)},
				DefaultsWith({{"jump", {"W"}}})},
			{"names in any case, with spaces, each key once",
				"keys = { jump = {\"space\", \"left shift\", \"SPACE\", \"Keypad 0\"} }\n",
				{"User settings defined the keys of jump as \"Space\", \"Left Shift\", \"Keypad 0\""},
				DefaultsWith({{"jump", {"Space", "Left Shift", "Keypad 0"}}})},
			{"one key for two actions", "keys = { jump = {\"R\"} }\n",
				{"User settings defined the keys of jump as \"R\"",
					"The user settings file settings.ini binds \"R\" to jump and restart, so the key plays each of "
					"them"},
				DefaultsWith({{"jump", {"R"}}})},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.name);
			// Without this the settings loaded for the case before would still count, and this
			// case's file would not be read.
			Settings::ResetForTesting();
			const Testing::cScratchDirectory directory;
			directory.WriteFile(Settings::FileName, c.contents);
			Application::cActionMap actions = MakeActions();
			// Starts after the actions are made, so the lines compared come from ApplyKeySettings
			// and the settings load it brings about.
			const Testing::cLogCapture capture;
			actions.ApplyKeySettings();
			std::vector<std::string> lines;
			for (const std::string& line : capture.GetLines())
			{
				// Loading the settings can also write about the resolution, which these cases
				// don't set; no expected line contains the word, so nothing under test is lost.
				if (line.find("resolution") == std::string::npos)
				{
					lines.push_back(line);
				}
			}
			EXPECT_EQ(lines, c.lines);
			EXPECT_EQ(KeysOf(actions), c.keys);
		}
	}

	TEST_F(ActionMapTest, AFileThatFailsToRunLeavesEveryActionItsDefaults)
	{
		const Testing::cScratchDirectory directory;
		// The error comes after the assignment, so keys already holds a valid list when the run
		// fails. Jump must still be on Space, not W: a file counts only if it runs to its end.
		directory.WriteFile(Settings::FileName, "keys = { jump = {\"W\"} }\nerror()\n");
		Application::cActionMap actions = MakeActions();
		actions.ApplyKeySettings();
		EXPECT_EQ(KeysOf(actions), DefaultsWith({}));
	}

	TEST_F(ActionMapTest, AnActionIsDownWhileAnyOfItsKeysOrControlsIsAndReleasingOneKeepsTheOthers)
	{
		const Application::cActionMap actions = MakeActions();
		// The index of "right" in the order of the Add calls.
		constexpr size_t Right = 1;
		EXPECT_FALSE(actions.IsDown(Right));
		Application::Keyboard::SetKeyDown(eKey::D, true);
		Application::Gamepad::SetDown(eControl::Right, true);
		EXPECT_TRUE(actions.IsDown(Right));
		// From here the action passes from one device to the other: D goes up while the pad holds
		// it, then the Right key takes over before the pad lets go. It must read as down at each
		// point until the last of them is up.
		Application::Keyboard::SetKeyDown(eKey::D, false);
		EXPECT_TRUE(actions.IsDown(Right)) << "the pad still holds it";
		Application::Keyboard::SetKeyDown(eKey::Right, true);
		Application::Gamepad::SetDown(eControl::Right, false);
		EXPECT_TRUE(actions.IsDown(Right)) << "the keyboard still holds it";
		Application::Keyboard::SetKeyDown(eKey::Right, false);
		EXPECT_FALSE(actions.IsDown(Right));
		Application::Gamepad::SetDown(eControl::Left, true);
		EXPECT_FALSE(actions.IsDown(Right)) << "another action's control";
		EXPECT_FALSE(actions.IsDown(99)) << "no such action";
	}
}

namespace brenvik
{
	namespace
	{
		// Between two reads of jump: a key or control of it goes down (true) or up (false).
		struct sEvent
		{
			// When true, key is ignored: the loop below sends the event to the pad's South
			// control, so the Space in PadDown and PadUp only fills the field.
			bool isPad;
			eKey key;
			bool isDown;
		};
		constexpr sEvent SpaceDown{false, eKey::Space, true};
		constexpr sEvent SpaceUp{false, eKey::Space, false};
		constexpr sEvent UpDown{false, eKey::Up, true};
		constexpr sEvent PadDown{true, eKey::Space, true};
		constexpr sEvent PadUp{true, eKey::Space, false};
	}

	// A press let go before the game's next read was lost: only whether the action was held showed.
	TEST_F(ActionMapTest, APressIsSeenOnceAtTheNextReadEvenWhenLetGoBeforeIt)
	{
		// reads[i] holds the events before read i and pressed[i] what that read must return, so
		// both lists need the same length. In "let go and pressed anew while held", Space is down
		// at reads 0 and 1 alike, yet read 1 must return true because of the release and press
		// between them; comparing only the held state at each read would miss it.
		const struct
		{
			const char* name;
			std::vector<std::vector<sEvent>> reads;
			std::vector<bool> pressed;
		} cases[] = {
			{"pressed and let go between reads", {{SpaceDown, SpaceUp}, {}}, {true, false}},
			{"held over three reads", {{SpaceDown}, {}, {}}, {true, false, false}},
			{"let go and pressed anew while held", {{SpaceDown}, {SpaceUp, SpaceDown}, {}}, {true, true, false}},
			{"the pad's control too", {{PadDown, PadUp}, {}}, {true, false}},
			{"a second key while the first holds it", {{SpaceDown}, {UpDown}}, {true, false}},
			{"twice between reads is one press", {{SpaceDown, SpaceUp, SpaceDown, SpaceUp}, {}}, {true, false}},
		};
		constexpr size_t Jump = 2;
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			// Some cases end with a key still down, such as "held over three reads", so each
			// starts from released devices and a new action map with no earlier read.
			Application::Keyboard::Reset();
			Application::Gamepad::Reset();
			Application::cActionMap actions = MakeActions();
			std::vector<bool> pressed;
			for (const std::vector<sEvent>& events : c.reads)
			{
				for (const sEvent& event : events)
				{
					event.isPad ? Application::Gamepad::SetDown(eControl::South, event.isDown)
								: Application::Keyboard::SetKeyDown(event.key, event.isDown);
				}
				// Reads even when there were no events, which is how an empty list checks that a
				// press already seen is not reported again.
				pressed.push_back(actions.WasPressed(Jump));
			}
			EXPECT_EQ(pressed, c.pressed);
		}
		// A map without actions makes even index 0 out of range.
		EXPECT_FALSE(Application::cActionMap().WasPressed(0)) << "no such action";
	}

	TEST_F(ActionMapTest, ForgottenPressesAreNotSeenButAHoldIsStillComparedWithTheLastRead)
	{
		Application::cActionMap actions = MakeActions();
		constexpr size_t Jump = 2;
		Application::Keyboard::SetKeyDown(eKey::Space, true);
		Application::Keyboard::SetKeyDown(eKey::Space, false);
		// Drops the press that began and ended above; the key is up again, so the next read has
		// nothing to report.
		actions.ForgetPresses(Jump);
		EXPECT_FALSE(actions.WasPressed(Jump)) << "pressed and let go before the forgetting";
		Application::Keyboard::SetKeyDown(eKey::Space, true);
		// Space is still down here. Forgetting drops the recorded press but not what the last read
		// saw, which was the key up, so the next read finds a change from up to down and reports
		// it.
		actions.ForgetPresses(Jump);
		EXPECT_TRUE(actions.WasPressed(Jump)) << "held since: up at the last read, down now";
		Application::Keyboard::SetKeyDown(eKey::Space, false);
	}

	// 200,000 wrong entries wrote 200,000 lines; one key given to two actions said nothing.
	TEST_F(ActionMapTest, AFloodOfWrongEntriesWritesAFewLinesAndACountAndASharedKeyOneLine)
	{
		const std::string prefix = "The user settings file settings.ini ";
		const std::string noAction = "which is no action (the actions are left, right, jump, restart, pause and quit)";
		// Short entries, so that the file stays within a settings file's size.
		std::string list;
		// Two characters an entry make about 400,000 in all.
		for (int i = 1; i <= 200000; ++i)
		{
			list += "0,";
		}
		// Five wrong entries are written out and the rest counted: 200,000 - 5 = 199,995. In the
		// first case the names sort as text with their brackets, and '0' comes before ']', so
		// [100000] precedes [10000] and [1]. In the last case the file names jump first, but the
		// lines follow the game's order, left before jump.
		const struct
		{
			const char* name;
			std::string contents;
			std::vector<std::string> lines;
		} cases[] = {
			{"a list of 200,000 entries", "keys = {" + list + "}\n",
				// In the order of their names as text.
				{prefix + "specifies keys for [100000], " + noAction,
					prefix + "specifies keys for [100001], " + noAction,
					prefix + "specifies keys for [100002], " + noAction,
					prefix + "specifies keys for [100003], " + noAction,
					prefix + "specifies keys for [100004], " + noAction,
					prefix + "has 199995 more wrong entries in keys"}},
			{"one action's 200,000 wrong keys", "keys = { jump = {" + list + "} }\n",
				{prefix + "specifies a number as key 1 of jump instead of a key name; jump keeps its default keys",
					prefix + "specifies a number as key 2 of jump instead of a key name; jump keeps its default keys",
					prefix + "specifies a number as key 3 of jump instead of a key name; jump keeps its default keys",
					prefix + "specifies a number as key 4 of jump instead of a key name; jump keeps its default keys",
					prefix + "specifies a number as key 5 of jump instead of a key name; jump keeps its default keys",
					prefix + "has 199995 more wrong entries in keys"}},
			{"one key for two rebound actions", "keys = { jump = {\"W\", \"S\"}, left = {\"S\", \"A\"} }\n",
				{"User settings defined the keys of left as \"S\", \"A\"",
					"User settings defined the keys of jump as \"W\", \"S\"",
					prefix + "binds \"S\" to left and jump, so the key plays each of them"}},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			Settings::ResetForTesting();
			const Testing::cScratchDirectory directory;
			directory.WriteFile(Settings::FileName, c.contents);
			// Loading before the capture starts keeps the load's own lines out of it, so the lines
			// can be compared below without a filter. It also stops the test here if the long file
			// is refused, instead of letting that show as missing lines.
			ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
			Application::cActionMap actions = MakeActions();
			const Testing::cLogCapture capture;
			actions.ApplyKeySettings();
			EXPECT_EQ(capture.GetLines(), c.lines);
		}
	}

	// The engine's own names of keys are those KeyNames gives, S among them.
	TEST_F(ActionMapTest, EveryNamedKeyIsTheKeyOfItsName)
	{
		// Written by hand, so a key newly named in eKey is checked only once it is added here. The
		// spelling is the one GetKeyName is expected to use, as in "Left Shift" with its space.
		const std::pair<eKey, const char*> keys[] = {{eKey::A, "A"}, {eKey::D, "D"}, {eKey::G, "G"}, {eKey::M, "M"},
			{eKey::P, "P"}, {eKey::R, "R"}, {eKey::S, "S"}, {eKey::W, "W"}, {eKey::Return, "Return"},
			{eKey::Escape, "Escape"}, {eKey::Space, "Space"}, {eKey::F5, "F5"}, {eKey::Right, "Right"},
			{eKey::Left, "Left"}, {eKey::Down, "Down"}, {eKey::Up, "Up"}, {eKey::LeftShift, "Left Shift"}};
		for (const auto& [key, name] : keys)
		{
			eKey found{};
			// Expectations rather than assertions, so that one wrong key does not hide the others;
			// the name tells which one failed.
			EXPECT_TRUE(Application::Keyboard::FindKey(name, found)) << name;
			EXPECT_EQ(found, key) << name;
		}
	}
}
