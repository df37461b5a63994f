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

		const char* const ActionNames[] = {"left", "right", "jump", "restart", "pause", "quit"};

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
				names[action] = keys;
			}
			return names;
		}

		std::string Line(const std::string& i_text)
		{
			return "The user settings file settings.ini specifies " + i_text;
		}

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
			std::string contents;
			std::vector<std::string> lines;
			tKeyNames keys;
		};
		const std::string keep = " keeps its default keys";
		const std::string noAction =
			", which is no action (the actions are left, right, jump, restart, pause and quit)";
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
				{"User settings defined the keys of jump as \"R\""}, DefaultsWith({{"jump", {"R"}}})},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.name);
			Settings::ResetForTesting();
			const Testing::cScratchDirectory directory;
			directory.WriteFile(Settings::FileName, c.contents);
			Application::cActionMap actions = MakeActions();
			const Testing::cLogCapture capture;
			actions.ApplyKeySettings();
			std::vector<std::string> lines;
			for (const std::string& line : capture.GetLines())
			{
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
		directory.WriteFile(Settings::FileName, "keys = { jump = {\"W\"} }\nerror()\n");
		Application::cActionMap actions = MakeActions();
		actions.ApplyKeySettings();
		EXPECT_EQ(KeysOf(actions), DefaultsWith({}));
	}

	TEST_F(ActionMapTest, AnActionIsDownWhileAnyOfItsKeysOrControlsIsAndReleasingOneKeepsTheOthers)
	{
		const Application::cActionMap actions = MakeActions();
		constexpr size_t Right = 1;
		EXPECT_FALSE(actions.IsDown(Right));
		Application::Keyboard::SetKeyDown(eKey::D, true);
		Application::Gamepad::SetDown(eControl::Right, true);
		EXPECT_TRUE(actions.IsDown(Right));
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
