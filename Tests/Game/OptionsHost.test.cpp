// The options screen's host: each choice kept in the game's block of the player's settings.ini under
// the key the next start reads, the player's own lines left as they were, and a rebinding kept with
// every action's keys.
#include <Menu/cOptionsHost.h>

#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Application/SettingsBlock.h>
#include <Application/cActionMap.h>
#include <Platform/Log.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Settings and the log are shared by the whole process, so each test starts and ends by
		// resetting them.
		class OptionsHostTest : public testing::Test
		{
		protected:
			OptionsHostTest()
			{
				Settings::ResetForTesting();
				Log::EnsureOpen();
			}
			~OptionsHostTest() override
			{
				// Runs before the members are destroyed, so the log is closed while the scratch
				// directory still exists.
				Log::Close();
				Settings::ResetForTesting();
			}

			// Stands in for the next start: what was loaded is forgotten, so the values read
			// afterwards come from the file.
			static void LoadAgain()
			{
				Settings::ResetForTesting();
				ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
			}

			Testing::cScratchDirectory m_directory;
			Application::cActionMap m_actions;
			// Built from m_actions, so it must be declared after it. Actions that a test adds
			// later are seen by the host too.
			cOptionsHost m_host{m_actions};
		};
	}

	TEST_F(OptionsHostTest, EachChoiceIsKeptUnderTheKeyTheNextStartReadsAndThePlayersLinesStay)
	{
		// The volume here conflicts on purpose with the 0.7 kept below.
		const std::string players = "-- my settings\nvolume = 0.2\nmyOwnKey = \"kept\"\n";
		m_directory.WriteFile(Settings::FileName, players);
		std::string problem;
		for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"sound", "false"},
				 {"windowSize", "1280x720"}, {"volume", "0.7"}, {"jumpAssist", "true"}, {"frameRateLimit", "60"}})
		{
			ASSERT_TRUE(m_host.Keep(key, value, problem)) << key << ": " << problem;
		}
		// rfind from position 0 can match only at the very start, so the player's text must still
		// open the file, byte for byte.
		EXPECT_EQ(Testing::ReadWholeTextFile(Settings::FileName).rfind(players, 0), 0u);

		LoadAgain();
		bool isMuted = false;
		EXPECT_EQ(Settings::GetMuted(isMuted), Outcomes::Success);
		EXPECT_TRUE(isMuted) << "the sound off is kept as muted";
		uint16_t width = 0;
		uint16_t height = 0;
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::Success);
		EXPECT_EQ(Settings::GetResolutionHeight(height), Outcomes::Success);
		EXPECT_EQ(width, 1280);
		EXPECT_EQ(height, 720);
		float volume = 0.0f;
		EXPECT_EQ(Settings::GetVolume(volume), Outcomes::Success);
		EXPECT_FLOAT_EQ(volume, 0.7f) << "the block's value wins over the player's earlier line";
		// The fallback is the opposite of the kept value, so true can only come from the file.
		EXPECT_TRUE(Settings::GetBool("jumpAssist", false));
		EXPECT_EQ(Settings::GetString("myOwnKey", ""), "kept");
	}

	TEST_F(OptionsHostTest, ARebindingAndAResetAreKeptWithEveryActionsKeys)
	{
		using Application::Keyboard::eKey;
		// Add returns the index by which Rebind knows the action.
		const size_t jump = m_actions.Add("jump", {eKey::Space}, {});
		m_actions.Add("restart", {eKey::R}, {});
		ASSERT_TRUE(m_host.Rebind(jump, eKey::W));
		LoadAgain();
		std::vector<Settings::sKeysEntry> keys;
		ASSERT_EQ(Settings::GetKeys(keys), Outcomes::Success);
		// Captures keys by reference, so the same lambda reads the second load's entries further
		// down.
		const auto keysOf = [&keys](const std::string& i_action)
		{
			std::vector<std::string> names;
			for (const Settings::sKeysEntry& entry : keys)
			{
				for (size_t i = 0; entry.action == i_action && i < entry.items.size(); ++i)
				{
					names.push_back(entry.items[i].text);
				}
			}
			return names;
		};
		// W replaces Space rather than joining it.
		EXPECT_EQ(keysOf("jump"), std::vector<std::string>{"W"});
		// Never rebound, yet written along with jump.
		EXPECT_EQ(keysOf("restart"), std::vector<std::string>{"R"});

		ASSERT_TRUE(m_host.ResetBindings());
		LoadAgain();
		// Emptied so that no entry of the first load can be counted with the second's.
		keys.clear();
		ASSERT_EQ(Settings::GetKeys(keys), Outcomes::Success);
		EXPECT_EQ(keysOf("jump"), std::vector<std::string>{"Space"});
	}

	TEST_F(OptionsHostTest, AReplayKeepsNothingOfTheChoicesItPlays)
	{
		std::string problem;
		// A parsed replay is enough to make the host hold back its writes; nothing has to be
		// played.
		ASSERT_TRUE(Application::DeterministicRun::ParseReplay("parvelle-replay 2\n1 end\n", "replay", problem))
			<< problem;
		// Keeping nothing during a replay still counts as success, so no problem is reported.
		EXPECT_TRUE(m_host.Keep("jumpAssist", "true", problem)) << problem;
		EXPECT_TRUE(m_host.ResetBindings());
		// The replay is process-wide state and would otherwise reach the tests that follow.
		Application::DeterministicRun::Reset();
		// This test wrote no settings file itself, so one found here could only come from the two
		// calls above.
		EXPECT_FALSE(std::filesystem::exists(Settings::FileName));
	}
}
