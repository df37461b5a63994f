// The block of the options set in the game at the end of settings.ini: the player's own lines kept through
// writes, the block replaced, damaged blocks mended, and what it holds read back by the next start.
#include <Application/Settings.h>
#include <Application/SettingsBlock.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		const std::string Start = std::string(Settings::BlockStartLine) + "\n";
		const std::string End = std::string(Settings::BlockEndLine) + "\n";

		class SettingsBlockTest : public testing::Test
		{
		protected:
			SettingsBlockTest()
			{
				Settings::ResetForTesting();
				Log::EnsureOpen();
			}
			~SettingsBlockTest() override
			{
				Log::Close();
				Settings::ResetForTesting();
			}

			// The file as the next start reads it.
			static void LoadAgain()
			{
				// LoadOnce alone would keep what was loaded before; the reset makes it read the
				// file just written. The ASSERT leaves only this helper, not the test that called
				// it.
				Settings::ResetForTesting();
				ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
			}

			Testing::cScratchDirectory m_directory;
		};

		size_t CountOf(const std::string& i_text, const std::string& i_part)
		{
			size_t count = 0;
			for (size_t at = i_text.find(i_part); at != std::string::npos; at = i_text.find(i_part, at + 1))
			{
				++count;
			}
			return count;
		}

		// Returns the file's text as it stands on disk after the write, so callers compare what
		// was really written rather than what Settings has in memory.
		std::string Write(const Settings::cBlockChanges& i_changes)
		{
			EXPECT_EQ(Settings::WriteBlock(i_changes), Outcomes::Success);
			return Testing::ReadWholeTextFile(Settings::FileName);
		}
	}

	TEST_F(SettingsBlockTest, ThePlayersLinesStayByteForByteAndEachWriteReplacesTheOneBlockAtTheEnd)
	{
		// CR LF lines, a comment after a value, a key of the player's own, and no line end at the end.
		const std::string players = "-- my settings\r\nvolume = 0.3 -- quiet\r\nmyOwnKey = 'x'\njumpAssist = true";
		m_directory.WriteFile(Settings::FileName, players);
		Settings::cBlockChanges first;
		first.SetNumber("volume", 0.5);
		first.SetBool("fullscreen", true);
		std::string text = Write(first);
		// The line end that the player's text lacks is added before the block, or the start marker
		// would continue the player's last line. The block's keys are sorted by name, not by the
		// order of the calls.
		EXPECT_EQ(text, players + "\n" + Start + "fullscreen = true\nvolume = 0.5\n" + End);

		Settings::cBlockChanges second;
		second.SetNumber("volume", 0.25);
		second.SetNumber("frameRateLimit", 60);
		text = Write(second);
		// The first write's fullscreen is kept, its volume replaced.
		EXPECT_EQ(text, players + "\n" + Start + "frameRateLimit = 60\nfullscreen = true\nvolume = 0.25\n" + End);

		LoadAgain();
		// The player's own volume = 0.3 is still in the file. The block stands after it, so Lua
		// runs its 0.25 last and that is the value kept.
		float volume = 0.8f;
		EXPECT_EQ(Settings::GetVolume(volume), Outcomes::Success);
		EXPECT_EQ(volume, 0.25f);
		uint32_t limit = 0;
		EXPECT_EQ(Settings::GetFrameRateLimit(limit), Outcomes::Success);
		EXPECT_EQ(limit, 60u);
		EXPECT_TRUE(Settings::GetBool("jumpAssist", false));
		EXPECT_EQ(Settings::GetString("myOwnKey", ""), "x");
	}

	TEST_F(SettingsBlockTest, EveryKindOfValueReadsBackAsWrittenAtTheNextStart)
	{
		Settings::cBlockChanges changes;
		// Has to be written as 1280, not 1280.0: the resolution getter refuses a float even when
		// it is whole.
		changes.SetNumber("resolutionWidth", 1280);
		changes.SetNumber("resolutionHeight", 720);
		changes.SetBool("verticalSync", true);
		changes.SetBool("fullscreen", false);
		changes.SetNumber("textScale", 1.5);
		// Quotes, a backslash, line ends, control bytes, a digit after one, UTF-8 and what would end a long string.
		const std::string hard = "say \"hi\" \\ ]] [[\nos = nil --\r\x01"
								 "9\x7f tab\there é";
		// The literal above is split before the 9 because a C++ hex escape takes every hex digit
		// that follows, making \x019 one escape. Lua's decimal escapes have a like trap: \1 before
		// a 9 reads as \19.
		changes.SetString("title", hard);
		// end is a reserved word in Lua, yet as an action's name it has to survive. The actions
		// are given out of order; GetKeys returns them sorted by name, with the items of jump in
		// the order given.
		changes.SetKeys({{"jump", {"Space", "GamepadSouth"}}, {"end", {"Left Shift"}}, {"quit", {"Escape"}}});
		Write(changes);

		LoadAgain();
		uint16_t width = 0;
		uint16_t height = 0;
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::Success);
		EXPECT_EQ(Settings::GetResolutionHeight(height), Outcomes::Success);
		EXPECT_EQ(width, 1280);
		EXPECT_EQ(height, 720);
		bool isOn = false;
		EXPECT_EQ(Settings::GetVerticalSync(isOn), Outcomes::Success);
		EXPECT_TRUE(isOn);
		// isOn is still true from the check above, so a getter that left it alone would fail the
		// next one.
		EXPECT_EQ(Settings::GetFullscreen(isOn), Outcomes::Success);
		EXPECT_FALSE(isOn);
		EXPECT_EQ(Settings::GetNumber("textScale", 1.0), 1.5);
		EXPECT_EQ(Settings::GetString("title", ""), hard);
		std::vector<Settings::sKeysEntry> keys;
		ASSERT_EQ(Settings::GetKeys(keys), Outcomes::Success);
		ASSERT_EQ(keys.size(), 3u);
		EXPECT_EQ(keys[0].action, "end");
		EXPECT_EQ(keys[0].items[0].text, "Left Shift");
		EXPECT_EQ(keys[1].action, "jump");
		ASSERT_EQ(keys[1].items.size(), 2u);
		EXPECT_EQ(keys[1].items[1].text, "GamepadSouth");
	}

	TEST_F(SettingsBlockTest, ANameThatIsNoPlainLuaNameIsRefusedAndTheFileStaysAsItWas)
	{
		const std::string players = "volume = 0.3\n";
		// Written as they are, these would give broken or different Lua: "x = 1 y" holds a whole
		// assignment, end is reserved, 9lives starts with a digit and a.b indexes a table. keys is
		// a plain name, but it is the table that SetKeys fills.
		for (const char* const name : {"x = 1 y", "end", "", "9lives", "a.b", "keys"})
		{
			SCOPED_TRACE(name);
			m_directory.WriteFile(Settings::FileName, players);
			Settings::cBlockChanges changes;
			changes.SetBool(name, true);
			const Testing::cLogCapture capture;
			std::string problem;
			EXPECT_EQ(Settings::WriteBlock(changes, &problem), Outcomes::Failure);
			EXPECT_EQ(m_directory.ReadFile(Settings::FileName), players);
			// The line logged and the text handed back through the pointer are the same. The
			// pointer may be left out, as the call for notFinite does.
			EXPECT_EQ(capture.GetLines(), std::vector<std::string>{problem});
			EXPECT_NE(problem.find("settings.ini"), std::string::npos);
		}
		Settings::cBlockChanges notFinite;
		// Infinity is refused just as a bad name is, although volume itself is a valid one.
		notFinite.SetNumber("volume", 1.0 / 0.0);
		EXPECT_EQ(Settings::WriteBlock(notFinite), Outcomes::Failure);
		EXPECT_EQ(m_directory.ReadFile(Settings::FileName), players);
	}

	// A player who edited inside the markers: the file ends with one whole block again, their lines outside kept.
	TEST_F(SettingsBlockTest, ADamagedBlockIsWrittenAgainAsOneBlockWithOneLine)
	{
		struct sCase
		{
			const char* name;
			std::string file;
			// The player's lines that stay, and the block's lines after the write.
			std::string kept;
			std::string block;
			const char* damage;
		};
		// Every expected block has verticalSync = true, which the test's own write adds. With two
		// blocks the values are merged: fullscreen comes from the first, volume is 0.4 from the
		// second. ratio = 0/0 is NaN in Lua and is left out like keys = 5 and the empty table.
		const sCase cases[] = {
			{"end marker missing: the rest is the block's", "a = 1\n" + Start + "volume = 0.2\n", "a = 1\n",
				"verticalSync = true\nvolume = 0.2\n",
				"a start marker of the options set in the game without its end marker"},
			{"start marker missing: the stray end marker goes", "a = 1\nvolume = 0.2\n" + End + "b = 2\n",
				"a = 1\nvolume = 0.2\nb = 2\n", "verticalSync = true\n",
				"an end marker of the options set in the game without its start marker"},
			{"two blocks: the later's value wins, as Lua ran it",
				Start + "volume = 0.2\nfullscreen = true\n" + End + "a = 1\n" + Start + "volume = 0.4\n" + End,
				"a = 1\n", "fullscreen = true\nverticalSync = true\nvolume = 0.4\n",
				"more than one block of the options set in the game"},
			{"a line Lua can't run: the block's values are left out", "a = 1\n" + Start + "volume = = 0.2\n" + End,
				"a = 1\n", "verticalSync = true\n", "options set in the game that can't be read ("},
			// Kept, they would fail every write after.
			{"values the block can't write again are left out",
				"a = 1\n" + Start + "keys = 5\nratio = 0/0\nlist = {}\n" + End + Start + "\n" + End, "a = 1\n",
				"verticalSync = true\n", "more than one block"},
		};
		for (const sCase& test : cases)
		{
			SCOPED_TRACE(test.name);
			m_directory.WriteFile(Settings::FileName, test.file);
			Settings::cBlockChanges changes;
			changes.SetBool("verticalSync", true);
			const Testing::cLogCapture capture;
			const std::string text = Write(changes);
			EXPECT_EQ(text, test.kept + Start + test.block + End);
			const std::vector<std::string> logged = capture.GetLines();
			ASSERT_EQ(logged.size(), 1u);
			EXPECT_NE(logged[0].find(test.damage), std::string::npos) << logged[0];
			EXPECT_EQ(CountOf(text, Start), 1u);
		}
	}

	TEST_F(SettingsBlockTest, WithNoFileTheFirstWriteMakesOneHoldingTheBlockAlone)
	{
		Settings::cBlockChanges changes;
		// false is a value to write, not the same as leaving the key out.
		changes.SetBool("ghost", false);
		EXPECT_EQ(Write(changes), Start + "ghost = false\n" + End);
	}

	// Each write reads the block and writes it back: two at once must not lose the other's keys.
	TEST_F(SettingsBlockTest, WritesFromTwoThreadsAtOnceKeepEveryKeyEachWrote)
	{
		constexpr int WritesEach = 20;
		// Each write carries a single key, so the other 39 survive only if reading the block and
		// writing it back is one undivided step between the threads.
		const auto write = [](const char* const i_prefix)
		{
			for (int i = 0; i < WritesEach; ++i)
			{
				Settings::cBlockChanges changes;
				changes.SetNumber(i_prefix + std::to_string(i), i);
				EXPECT_EQ(Settings::WriteBlock(changes), Outcomes::Success);
			}
		};
		std::thread other(write, "b");
		write("a");
		other.join();
		const std::string text = Testing::ReadWholeTextFile(Settings::FileName);
		for (int i = 0; i < WritesEach; ++i)
		{
			// The line end in front and the = behind keep a1 from being found in a10 to a19.
			EXPECT_NE(text.find("\na" + std::to_string(i) + " = "), std::string::npos) << i;
			EXPECT_NE(text.find("\nb" + std::to_string(i) + " = "), std::string::npos) << i;
		}
	}
}
