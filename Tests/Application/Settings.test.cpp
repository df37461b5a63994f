/*
 * Checks how settings.ini, a Lua chunk run under limits, becomes values: what is accepted, what
 * leaves the caller's default alone, and which log lines result. The loaded state belongs to the
 * process and is loaded once, by LoadOnce or the first getter, so a test that wants another file
 * calls ResetForTesting and writes the file before either. The scratch directory is the working
 * directory meanwhile, so the bare file name finds the file. Where the log capture opens decides
 * what is compared: before the load it includes the load's lines, after it only what later calls
 * add.
 */
#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// No case below sets 960 or 540, so a value still equal to its default was not written to.
		constexpr uint16_t DefaultWidth = 960;
		constexpr uint16_t DefaultHeight = 540;
		const std::string NotFoundLine =
			"The user settings file \"settings.ini\" doesn't exist. Using default settings instead.";

		// Every test loads again, from a directory of its own. The log is opened first, so that
		// its opening line is not among the captured ones.
		class SettingsTest : public testing::Test
		{
		protected:
			SettingsTest()
			{
				// m_directory is constructed before this body runs, so the reset and everything
				// after it happen in the empty directory.
				Settings::ResetForTesting();
				Log::EnsureOpen();
			}
			~SettingsTest() override
			{
				// The body runs before m_directory is destroyed, so the log is closed while the
				// directory still exists. The reset keeps this test's values out of the next one.
				Log::Close();
				Settings::ResetForTesting();
			}

			Testing::cScratchDirectory m_directory;
		};

		// A lua_Writer: lua_dump hands over the chunk in pieces, so each is appended to the string
		// behind io_bytes. Returning anything but 0 would stop the dump.
		int AppendBytes(lua_State*, const void* const i_data, const size_t i_size, void* const io_bytes)
		{
			static_cast<std::string*>(io_bytes)->append(static_cast<const char*>(i_data), i_size);
			return 0;
		}

		// Lua skips spaces between tokens, so the padded source still means the same. i_size has
		// to be at least the source's length, since resize would cut a longer one.
		std::string PaddedTo(std::string i_source, const uint64_t i_size)
		{
			i_source.resize(i_size, ' ');
			return i_source;
		}

		// What luac would write for i_source.
		std::string Precompile(const char* const i_source)
		{
			lua_State* const state = luaL_newstate();
			std::string bytes;
			EXPECT_EQ(luaL_loadstring(state, i_source), LUA_OK);
			// luaL_loadstring leaves the compiled function on top of the stack, which is what
			// lua_dump writes, without running it. The last 0 keeps the debug information in.
			EXPECT_EQ(lua_dump(state, &AppendBytes, &bytes, 0), 0);
			lua_close(state);
			// The signature is the four bytes with which a precompiled chunk starts; without them
			// the cases that use it would test a mere text file.
			EXPECT_EQ(bytes.substr(0, 4), LUA_SIGNATURE);
			return bytes;
		}

		enum class eSettingsFile
		{
			Missing,
			Written,
			Directory,
		};

		// Loads a file of a valid resolution and i_contents, and reads one optional key with
		// i_get; checks that the key's lines, after the resolution's two, are i_lines.
		template <typename tValue>
		cOutcome ReadOptionalKey(const char* const i_contents, cOutcome (*const i_get)(tValue&), tValue& io_value,
			const std::vector<std::string>& i_lines)
		{
			SCOPED_TRACE(i_contents);
			// Tests call this once for each case, so the values of the case before have to be
			// forgotten first.
			Settings::ResetForTesting();
			const Testing::cScratchDirectory directory;
			// The valid resolution in front gives exactly two log lines, so everything after them
			// belongs to the key. i_contents may be empty, for a file without the key.
			directory.WriteFile(
				Settings::FileName, std::string("resolutionWidth = 640\nresolutionHeight = 480\n") + i_contents);
			const Testing::cLogCapture capture;
			// This first getter triggers the load, so the capture opened above holds the load's
			// lines as well as the key's.
			const cOutcome outcome = i_get(io_value);
			std::vector<std::string> lines = capture.GetLines();
			EXPECT_GE(lines.size(), 2u);
			// EXPECT_GE only notes a failure and goes on, and an ASSERT can't be used in a
			// function that returns a value. Hence the min: with a single line logged, one is
			// erased rather than reaching past the end.
			lines.erase(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 2));
			EXPECT_EQ(lines, i_lines);
			return outcome;
		}
	}

	TEST_F(SettingsTest, EachFileGivesItsLinesAndOnlyValidValuesReplaceTheDefaults)
	{
		struct sCase
		{
			const char* name;
			eSettingsFile file;
			std::string contents;
			std::vector<std::string> lines;
			// Tells whether the file could be run, not whether its values are good: 0 and -720 are
			// both refused, yet the load is a Success. A load that fails is passed on by both
			// getters as their own outcome.
			cOutcome loadOutcome;
			cOutcome widthOutcome;
			uint16_t width;
			cOutcome heightOutcome;
			uint16_t height;
		};
		const std::string precompiledValid = Precompile("resolutionWidth = 1280 resolutionHeight = 720");
		// Settings lets Lua load text only, mode 't', so a precompiled chunk is refused before any
		// of it runs.
		const std::string binaryRefused =
			"Syntax error in the user settings file \"settings.ini\": attempt to load a binary chunk (mode is 't')";
		// Some numbers worked out: 640 // 8 * 9 is 80 * 9 = 720, an integer, while 1280.0 is
		// refused as a float though it is whole. 65535 is the largest uint16_t. 1 << 40 is
		// 1099511627776, whose low 32 bits are all 0, so a value cut to 32 bits would be logged as
		// 0. In the slow case 23 doublings of one byte make 8388608 bytes, and 100000 rounds of a
		// few instructions stay under the limit of 1000000, so it is the processor time that ends
		// the chunk.
		const sCase cases[] = {
			{"no file", eSettingsFile::Missing, "", {NotFoundLine}, Outcomes::FileNotFound, Outcomes::FileNotFound,
				DefaultWidth, Outcomes::FileNotFound, DefaultHeight},
			{"valid", eSettingsFile::Written, "resolutionWidth = 1280\nresolutionHeight = 720\n",
				{"User settings defined resolution width of 1280", "User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::Success, 1280, Outcomes::Success, 720},
			{"computed with locals and operators, other globals ignored", eSettingsFile::Written,
				"local base = 640\nresolutionWidth = base * 2\nresolutionHeight = base // 8 * 9\nantialiasing = true\n",
				{"User settings defined resolution width of 1280", "User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::Success, 1280, Outcomes::Success, 720},
			{"float", eSettingsFile::Written, "resolutionWidth = 1280.0\nresolutionHeight = 720\n",
				{"The user settings file settings.ini specifies a number for resolutionWidth instead of an integer",
					"User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::InvalidFile, DefaultWidth, Outcomes::Success, 720},
			{"zero and negative", eSettingsFile::Written, "resolutionWidth = 0\nresolutionHeight = -720\n",
				{"The user settings file settings.ini specifies a non-positive resolution width (0)",
					"The user settings file settings.ini specifies a non-positive resolution height (-720)"},
				Outcomes::Success, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"largest accepted, smallest rejected", eSettingsFile::Written,
				"resolutionWidth = 65535\nresolutionHeight = 65536\n",
				{"User settings defined resolution width of 65535",
					"The user settings file settings.ini specifies a resolution height (65536) that is bigger than the "
					"maximum (65535)"},
				Outcomes::Success, Outcomes::Success, 65535, Outcomes::InvalidFile, DefaultHeight},
			{"beyond 32 bits, printed whole", eSettingsFile::Written,
				"resolutionWidth = -(1 << 40)\nresolutionHeight = (1 << 62) + 1\n",
				{"The user settings file settings.ini specifies a non-positive resolution width (-1099511627776)",
					"The user settings file settings.ini specifies a resolution height (4611686018427387905) that is "
					"bigger than the maximum (65535)"},
				Outcomes::Success, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"only the height", eSettingsFile::Written, "resolutionHeight = 720\n",
				{"The user settings file settings.ini specifies a nil for resolutionWidth instead of an integer",
					"User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::InvalidFile, DefaultWidth, Outcomes::Success, 720},
			{"string and boolean", eSettingsFile::Written, "resolutionWidth = \"1280\"\nresolutionHeight = true\n",
				{"The user settings file settings.ini specifies a string for resolutionWidth instead of an integer",
					"The user settings file settings.ini specifies a boolean for resolutionHeight instead of an "
					"integer"},
				Outcomes::Success, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			// The width set before the error is not read.
			{"calls print", eSettingsFile::Written,
				"resolutionWidth = 1280\nprint(\"hello\")\nresolutionHeight = 720\n",
				{"Error in the user settings file \"settings.ini\": settings.ini:2: attempt to call a nil value "
				 "(global "
				 "'print')"},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"syntax error", eSettingsFile::Written, "resolutionWidth = 1280\nresolutionHeight = = 720\n",
				{"Syntax error in the user settings file \"settings.ini\": settings.ini:2: unexpected symbol near '='"},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			// Padded with spaces to the size: Lua would read and run either.
			{"as large as a settings file may be", eSettingsFile::Written,
				PaddedTo("resolutionWidth = 1280\nresolutionHeight = 720\n", Settings::LargestFile),
				{"User settings defined resolution width of 1280", "User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::Success, 1280, Outcomes::Success, 720},
			{"a byte larger", eSettingsFile::Written,
				PaddedTo("resolutionWidth = 1280\nresolutionHeight = 720\n", Settings::LargestFile + 1),
				{"The user settings file \"settings.ini\" is 1048577 bytes, more than the 1048576 bytes a settings "
				 "file "
				 "may have. Using default settings instead."},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"a directory", eSettingsFile::Directory, "",
				{"The user settings file \"settings.ini\" is not a regular file. Using default settings instead."},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"precompiled", eSettingsFile::Written, precompiledValid, {binaryRefused}, Outcomes::InvalidFile,
				Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"precompiled after a '#' line", eSettingsFile::Written, "#!/usr/bin/lua5.4\n" + precompiledValid,
				{binaryRefused}, Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile,
				DefaultHeight},
			{"first line '#' skipped", eSettingsFile::Written,
				"# resolutionWidth = 1\nresolutionWidth = 1280\nresolutionHeight = 720\n",
				{"User settings defined resolution width of 1280", "User settings defined resolution height of 720"},
				Outcomes::Success, Outcomes::Success, 1280, Outcomes::Success, 720},
			// The skipped line still counts in Lua's messages.
			{"line numbers after a '#' line", eSettingsFile::Written, "#!/usr/bin/lua5.4\nresolutionWidth = 1280\n)\n",
				{"Syntax error in the user settings file \"settings.ini\": settings.ini:3: unexpected symbol near ')'"},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			// Found by fuzzing: a chunk that never ended hung start-up, one that grew without end took every
			// byte of the machine's memory.
			{"runs forever", eSettingsFile::Written, "resolutionWidth = 1280\nwhile true do end\n",
				{"Error in the user settings file \"settings.ini\": settings.ini:2: the chunk ran for more than "
				 "1000000 instructions"},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
			{"a string that doubles", eSettingsFile::Written, "local s = 'x'\nwhile true do s = s .. s end\n",
				{"Error processing the user settings file \"settings.ini\": not enough memory"}, Outcomes::OutOfMemory,
				Outcomes::OutOfMemory, DefaultWidth, Outcomes::OutOfMemory, DefaultHeight},
			// Comparing two 8 MiB strings is one instruction: these few would stall start-up for minutes.
			{"slow instructions", eSettingsFile::Written,
				"local a, b = 'x', 'x'\nfor i = 1, 23 do a = a .. a; b = b .. b end\n"
				"for i = 1, 100000 do local same = a == b end\n",
				{"Error in the user settings file \"settings.ini\": settings.ini:3: the chunk ran for more than 1.0 s "
				 "of processor time"},
				Outcomes::InvalidFile, Outcomes::InvalidFile, DefaultWidth, Outcomes::InvalidFile, DefaultHeight},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.name);
			Settings::ResetForTesting();
			const Testing::cScratchDirectory directory;
			if (c.file == eSettingsFile::Written)
			{
				directory.WriteFile(Settings::FileName, c.contents);
			}
			else if (c.file == eSettingsFile::Directory)
			{
				std::filesystem::create_directory(Settings::FileName);
			}
			// Opened before the first getter, because the load happens inside it and its lines are
			// part of the expected ones.
			const Testing::cLogCapture capture;
			uint16_t width = DefaultWidth;
			uint16_t height = DefaultHeight;
			EXPECT_EQ(Settings::GetResolutionWidth(width), c.widthOutcome);
			EXPECT_EQ(Settings::GetResolutionHeight(height), c.heightOutcome);
			EXPECT_EQ(width, c.width);
			EXPECT_EQ(height, c.height);
			// Meaningful only after a getter or LoadOnce has run since the reset.
			EXPECT_EQ(Settings::s_loadOutcome, c.loadOutcome);
			EXPECT_EQ(capture.GetLines(), c.lines);
		}
	}

	TEST_F(SettingsTest, AVolumeFromZeroToOneReplacesTheDefaultAndAnythingElseLeavesIt)
	{
		constexpr float Default = 0.8f;
		const std::string prefix = "The user settings file settings.ini specifies a ";
		const struct
		{
			// Whole numbers count as numbers here, so 0 and 1 pass and are logged with two
			// decimals. A string is refused even if it reads as a number, and 1 / 0 is infinity in
			// Lua, not an error.
			const char* contents;
			std::vector<std::string> lines;
			// Failure means the key is absent, InvalidFile that it is there with a value that
			// can't be used.
			cOutcome outcome;
			float volume;
		} cases[] = {
			{"volume = 0.25", {"User settings defined volume of 0.25"}, Outcomes::Success, 0.25f},
			{"volume = 0", {"User settings defined volume of 0.00"}, Outcomes::Success, 0.0f},
			{"volume = 1", {"User settings defined volume of 1.00"}, Outcomes::Success, 1.0f},
			// Most files leave it out: no line, and the default stays.
			{"", {}, Outcomes::Failure, Default},
			{"volume = 1.5", {prefix + "volume (1.5) outside 0.0 to 1.0"}, Outcomes::InvalidFile, Default},
			{"volume = -0.1", {prefix + "volume (-0.1) outside 0.0 to 1.0"}, Outcomes::InvalidFile, Default},
			{"volume = 1 / 0", {prefix + "volume (inf) outside 0.0 to 1.0"}, Outcomes::InvalidFile, Default},
			{"volume = \"0.5\"", {prefix + "string for volume instead of a number"}, Outcomes::InvalidFile, Default},
		};
		for (const auto& c : cases)
		{
			float volume = Default;
			EXPECT_EQ(ReadOptionalKey(c.contents, &Settings::GetVolume, volume, c.lines), c.outcome);
			// Exact comparison works since 0.25, 0 and 1 have exact float values and Default must
			// come back untouched.
			EXPECT_EQ(volume, c.volume);
		}
	}

	TEST_F(SettingsTest, AGameKeyOfTheTypeAskedForIsTakenAndAnyOtherLeavesTheDefault)
	{
		enum class eGet
		{
			Bool,
			Number,
			String
		};
		// Each getter's default reads "default" here.
		const auto get = [](const eGet i_get) -> std::string
		{
			switch (i_get)
			{
			// A stored false can't be told from the default by its value, so that case expects
			// "default" and only the log line shows that the key was read.
			case eGet::Bool: return Settings::GetBool("jumpAssist", false) ? "true" : "default";
			case eGet::Number:
			{
				// -1.0 stands for the default, so no case may set the key to it. std::to_string
				// prints six decimals, which makes 0.25 into "0.250000".
				const double number = Settings::GetNumber("jumpAssist", -1.0);
				return number == -1.0 ? "default" : std::to_string(number);
			}
			case eGet::String: return Settings::GetString("jumpAssist", "default");
			}
			return "";
		};
		const std::string prefix = "The user settings file settings.ini specifies a ";
		const struct
		{
			const char* contents;
			eGet get;
			std::vector<std::string> lines;
			std::string value;
		} cases[] = {
			{"jumpAssist = true", eGet::Bool, {"User settings defined jumpAssist as true"}, "true"},
			{"jumpAssist = false", eGet::Bool, {"User settings defined jumpAssist as false"}, "default"},
			{"", eGet::Bool, {}, "default"},
			{"jumpAssist = 1", eGet::Bool, {prefix + "number for jumpAssist instead of a boolean"}, "default"},
			{"jumpAssist = \"true\"", eGet::Bool, {prefix + "string for jumpAssist instead of a boolean"}, "default"},
			{"jumpAssist = {}", eGet::Bool, {prefix + "table for jumpAssist instead of a boolean"}, "default"},
			{"jumpAssist = 0.25", eGet::Number, {"User settings defined jumpAssist of 0.25"}, "0.250000"},
			{"jumpAssist = true", eGet::Number, {prefix + "boolean for jumpAssist instead of a number"}, "default"},
			{"jumpAssist = \"Left Shift\"", eGet::String, {"User settings defined jumpAssist as \"Left Shift\""},
				"Left Shift"},
			{"jumpAssist = 3", eGet::String, {prefix + "number for jumpAssist instead of a string"}, "default"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.contents);
			Settings::ResetForTesting();
			m_directory.WriteFile(Settings::FileName, c.contents);
			// Loaded before the capture opens: these files set no resolution, which the load logs,
			// and those lines are not the key's. The load is still a Success.
			ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
			const Testing::cLogCapture capture;
			EXPECT_EQ(get(c.get), c.value);
			EXPECT_EQ(capture.GetLines(), c.lines);
		}
	}

	TEST_F(SettingsTest, EveryKeyThatNothingReadsGetsOneLineAndAFloodOfThemAFewAndACount)
	{
		// What remains unread: volum, the key [1] and unknown1 to unknown20000, 20002 in all. Five
		// get a line of their own, which leaves 19997 for the count. volume, keys and fullscreen
		// are not reported, though no getter is called for them here.
		m_directory.WriteFile(Settings::FileName,
			"volum = 0.2\nvolume = 0.5\njumpAssist = true\nkeys = {}\nfullscreen = false\n_ENV[1] = 2\n"
			"for i = 1, 20000 do _ENV[\"unknown\" .. i] = i end\n");
		ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
		// Asking for a game's key is what counts it as read; the second half leaves this call out
		// and jumpAssist is reported.
		EXPECT_TRUE(Settings::GetBool("jumpAssist", false));
		Testing::cLogCapture capture;
		Settings::ReportUnreadKeys();
		const std::string prefix = "The user settings file settings.ini has a key ";
		// The keys come sorted as text, not in the file's order: '[' sorts before 'u', and
		// unknown1000 before unknown2.
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{prefix + "[1] that nothing reads", prefix + "unknown1 that nothing reads",
				prefix + "unknown10 that nothing reads", prefix + "unknown100 that nothing reads",
				prefix + "unknown1000 that nothing reads",
				"The user settings file settings.ini has 19997 more keys that nothing reads"}));

		Settings::ResetForTesting();
		m_directory.WriteFile(Settings::FileName, "volum = 0.2\njumpAssist = true\n");
		ASSERT_EQ(Settings::LoadOnce(), Outcomes::Success);
		// Drops the lines of the first report and of the load just done, so that only the second
		// report is compared.
		capture.Clear();
		Settings::ReportUnreadKeys();
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{prefix + "jumpAssist that nothing reads", prefix + "volum that nothing reads"}));
	}

	TEST_F(SettingsTest, FullscreenAndVerticalSyncTakeBooleansAndAnythingElseLeavesThemOff)
	{
		const std::string prefix = "The user settings file settings.ini specifies a ";
		const struct
		{
			const char* key;
			cOutcome (*get)(bool&);
		} keys[] = {{"fullscreen", &Settings::GetFullscreen}, {"verticalSync", &Settings::GetVerticalSync}};
		for (const auto& key : keys)
		{
			const std::string name = key.key;
			const struct
			{
				std::string contents;
				std::vector<std::string> lines;
				// A key set to false and a key left out both end with isOn false; only the
				// outcome, Success or Failure, tells them apart.
				cOutcome outcome;
				bool isOn;
			} cases[] = {
				{name + " = true", {"User settings defined " + name + " as true"}, Outcomes::Success, true},
				{name + " = false", {"User settings defined " + name + " as false"}, Outcomes::Success, false},
				{"", {}, Outcomes::Failure, false},
				{name + " = 1", {prefix + "number for " + name + " instead of a boolean"}, Outcomes::InvalidFile,
					false},
				{name + " = \"yes\"", {prefix + "string for " + name + " instead of a boolean"}, Outcomes::InvalidFile,
					false},
			};
			for (const auto& c : cases)
			{
				bool isOn = false;
				EXPECT_EQ(ReadOptionalKey(c.contents.c_str(), key.get, isOn, c.lines), c.outcome);
				EXPECT_EQ(isOn, c.isOn);
			}
		}
	}

	TEST_F(SettingsTest, AFrameRateLimitFromThirtyToAThousandIsTakenAndAnythingElseLeavesNoLimit)
	{
		const std::string prefix = "The user settings file settings.ini specifies a ";
		const std::string outside = " outside 30 to 1000, so the frame rate is not limited";
		const struct
		{
			const char* contents;
			std::vector<std::string> lines;
			cOutcome outcome;
			// 0 stands for no limit. Both ends of 30 to 1000 are taken, and a number outside is
			// dropped rather than moved to the nearest end: 1001 leaves the 0 and doesn't become
			// 1000.
			uint32_t limit;
		} cases[] = {
			{"frameRateLimit = 60", {"User settings defined frameRateLimit of 60"}, Outcomes::Success, 60},
			{"frameRateLimit = 30", {"User settings defined frameRateLimit of 30"}, Outcomes::Success, 30},
			{"frameRateLimit = 1000", {"User settings defined frameRateLimit of 1000"}, Outcomes::Success, 1000},
			{"", {}, Outcomes::Failure, 0},
			{"frameRateLimit = 29", {prefix + "frameRateLimit (29)" + outside}, Outcomes::InvalidFile, 0},
			{"frameRateLimit = 1001", {prefix + "frameRateLimit (1001)" + outside}, Outcomes::InvalidFile, 0},
			{"frameRateLimit = -60", {prefix + "frameRateLimit (-60)" + outside}, Outcomes::InvalidFile, 0},
			{"frameRateLimit = 1 << 40", {prefix + "frameRateLimit (1099511627776)" + outside}, Outcomes::InvalidFile,
				0},
			{"frameRateLimit = 60.5", {prefix + "number for frameRateLimit instead of an integer"},
				Outcomes::InvalidFile, 0},
			{"frameRateLimit = \"60\"", {prefix + "string for frameRateLimit instead of an integer"},
				Outcomes::InvalidFile, 0},
		};
		for (const auto& c : cases)
		{
			uint32_t limit = 0;
			EXPECT_EQ(ReadOptionalKey(c.contents, &Settings::GetFrameRateLimit, limit, c.lines), c.outcome);
			EXPECT_EQ(limit, c.limit);
		}
	}

	TEST_F(SettingsTest, AMissingFileIsLookedForOnceAndAFileMadeLaterIsNotRead)
	{
		const Testing::cLogCapture capture;
		uint16_t width = DefaultWidth;
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::FileNotFound);
		m_directory.WriteFile(Settings::FileName, "resolutionWidth = 1280\nresolutionHeight = 720\n");
		uint16_t height = DefaultHeight;
		// The height was never asked for before, but the outcome kept is that of the whole file,
		// so it is FileNotFound too. The three calls together give one line.
		EXPECT_EQ(Settings::GetResolutionHeight(height), Outcomes::FileNotFound);
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::FileNotFound);
		EXPECT_EQ(width, DefaultWidth);
		EXPECT_EQ(height, DefaultHeight);
		EXPECT_EQ(capture.GetLines(), std::vector<std::string>{NotFoundLine});
	}

	TEST_F(SettingsTest, ALoadedFileIsRunOnceAndAChangeToItIsNotSeen)
	{
		m_directory.WriteFile(Settings::FileName, "resolutionWidth = 1280\nresolutionHeight = 720\n");
		EXPECT_EQ(Settings::LoadOnce(), Outcomes::Success);
		m_directory.WriteFile(Settings::FileName, "resolutionWidth = 800\nresolutionHeight = 600\n");
		// Opened after the first load, so an empty capture shows that neither the second LoadOnce
		// nor the getters log the values again.
		const Testing::cLogCapture capture;
		EXPECT_EQ(Settings::LoadOnce(), Outcomes::Success);
		uint16_t width = DefaultWidth;
		uint16_t height = DefaultHeight;
		EXPECT_EQ(Settings::GetResolutionWidth(width), Outcomes::Success);
		EXPECT_EQ(Settings::GetResolutionHeight(height), Outcomes::Success);
		EXPECT_EQ(width, 1280);
		EXPECT_EQ(height, 720);
		EXPECT_TRUE(capture.GetLines().empty());
	}
}
