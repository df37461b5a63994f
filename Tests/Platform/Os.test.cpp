/*
 * Checks the parts of Os that behave the same on every platform: whole-file reads, release of
 * their contents, text conversion and path lookup. The read tests mostly go through the fixture's
 * Read, which plants an old message and a stale size before each call, so that both what a read
 * changes and what it leaves alone can be seen. The conversion tests walk tables of UTF-8 and
 * UTF-16 pairs. Relative paths land in the scratch directory, so a test needs one before it makes
 * files.
 */
#include "OsReadWholeFileTest.h"

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brenvik
{
	TEST_F(OsReadWholeFileTest, ReadsEveryByteOfAFile)
	{
		std::string bytes;
		for (int i = 0; i < 100000; ++i)
		{
			// Since 7 is odd, the narrowed values run through all 256 bytes before repeating: 0,
			// 7, ... 252, then 259 becomes 3. Zeros and line ends are therefore among them, and a
			// read that stopped at a zero or translated line ends would fail.
			bytes += static_cast<char>(i * 7);
		}
		m_directory.WriteFile("data.bin", bytes);
		EXPECT_EQ(Read("data.bin"), Outcomes::Success);
		EXPECT_EQ(GetContents(), bytes);
		EXPECT_EQ(m_errorMessage, EarlierMessage);
	}

	TEST_F(OsReadWholeFileTest, AnEmptyFileSucceedsWithSizeZero)
	{
		m_directory.WriteFile("empty.bin", "");
		EXPECT_EQ(Read("empty.bin"), Outcomes::Success);
		// Success here means a null pointer too, and the stale size of 7 must have become 0.
		ExpectNoContents();
		EXPECT_EQ(m_errorMessage, EarlierMessage);
	}

	TEST_F(OsReadWholeFileTest, ACappedReadTakesAFileOfItsCapAndRefusesOneByteMore)
	{
		m_directory.WriteFile("records", std::string(1000, 'r'));
		EXPECT_EQ(Read("records", 1000), Outcomes::Success) << m_errorMessage;
		EXPECT_EQ(GetContents(), std::string(1000, 'r'));
		// A read forgets the block it finds in the contents without freeing it, so the first
		// result has to be released before the next read.
		m_contents.Free();
		EXPECT_EQ(Read("records", 999), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			"Failed to read the file \"records\": its size of 1000 bytes is more than such a file can hold (at most "
			"999 "
			"bytes)");
		ExpectNoContents();
	}

	TEST_F(OsReadWholeFileTest, WithoutAnErrorMessageFailuresLeaveNoTextAnywhere)
	{
		std::filesystem::create_directory("folder");
		const Testing::cLogCapture log;
		// Called directly because the fixture's Read passes a message each time. This call leaves
		// the argument out, the next two pass null for it.
		EXPECT_EQ(Os::ReadWholeFile("missing.bin", m_contents), Outcomes::FileNotFound);
		EXPECT_EQ(Os::ReadWholeFile("folder", m_contents, nullptr), Outcomes::Failure);
		EXPECT_EQ(Os::ReadWholeFile(nullptr, m_contents, nullptr), Outcomes::Failure);
		ExpectNoContents();
		EXPECT_TRUE(log.GetLines().empty());
	}

	TEST(Os, FreeReleasesTheBlockAndEmptiesTheContents)
	{
		sFileContents contents;
		contents.data = static_cast<uint8_t*>(std::malloc(3));
		contents.size = 3;
		contents.Free();
		EXPECT_EQ(contents.data, nullptr);
		EXPECT_EQ(contents.size, 0u);

		// A size without a block is the state the fixture's Read plants. Free must accept the null
		// pointer and still reset the size.
		contents.size = 5;
		contents.Free();
		EXPECT_EQ(contents.data, nullptr);
		EXPECT_EQ(contents.size, 0u);
	}

	TEST(Os, WellFormedTextConvertsBothWaysUnchanged)
	{
		struct sCase
		{
			const char* utf8;
			const char16_t* utf16;
		};
		// The last character, U+1D11E, is F0 9D 84 9E in UTF-8 and the pair D834 DD1E in UTF-16.
		const sCase cases[] = {
			{"", u""},
			{"Parvelle -- OpenGL", u"Parvelle -- OpenGL"},
			// Two, three and four bytes: the last needs a surrogate pair.
			{"\u00e9t\u00e9 \u20ac \U0001D11E", u"\u00e9t\u00e9 \u20ac \U0001D11E"},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(Os::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
			EXPECT_EQ(Os::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
			EXPECT_EQ(Os::Utf16ToUtf8(Os::Utf8ToUtf16(c.utf8).c_str()), c.utf8);
		}
	}

	// How many replacements an overlong form or an encoded surrogate gets is each platform's own.
	TEST(Os, IllFormedUtf8GetsOneReplacementCharacterPerBadSequence)
	{
		struct sCase
		{
			const char* utf8;
			const char16_t* utf16;
		};
		// The first literal is split because a hex escape takes every hex digit after it, and b is
		// one. E2 82 are the first two bytes of a three-byte character: together they give one
		// replacement, not two, and the z after them must survive.
		const sCase cases[] = {
			{"a\xFF"
			 "b",
				u"a\uFFFDb"},
			{"\x80", u"\uFFFD"},
			// Cut short, at the end and before other text.
			{"\xE2\x82", u"\uFFFD"},
			{"\xE2\x82z", u"\uFFFDz"},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(Os::Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(std::string(c.utf8));
		}
	}

	TEST(Os, UnpairedSurrogatesInUtf16GetReplacementCharacters)
	{
		struct sCase
		{
			const char16_t* utf16;
			const char* utf8;
		};
		// A high surrogate before ordinary text, one at the end of the string, and a low one
		// before a high one. The last two units are in the wrong order to form a pair, so each
		// gets its own replacement.
		const sCase cases[] = {
			{u"a\xD800"
			 u"b",
				"a\uFFFDb"},
			{u"x\xD83D", "x\uFFFD"},
			{u"\xDC00\xD800", "\uFFFD\uFFFD"},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(Os::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
		}
	}

	TEST(Os, ANullStringIsLoggedAndConvertsToTheMarker)
	{
		const Testing::cScratchDirectory directory;
		const Testing::cLogCapture log;
		// The marker tells a null pointer from an empty string, which converts to an empty string.
		EXPECT_EQ(Os::Utf8ToUtf16(nullptr), u"INVALIDCONVERSION");
		EXPECT_EQ(Os::Utf16ToUtf8(nullptr), "INVALIDCONVERSION");
		EXPECT_TRUE(log.HasLine("Couldn't convert a UTF-8 string to UTF-16: no string was given (a null pointer)"));
		EXPECT_TRUE(log.HasLine("Couldn't convert a UTF-16 string to UTF-8: no string was given (a null pointer)"));
	}

	TEST(Os, DoesPathExistFindsFilesAndDirectoriesOnly)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("settings.ini", "");
		std::filesystem::create_directory("folder");
		EXPECT_TRUE(Os::DoesPathExist("settings.ini"));
		EXPECT_TRUE(Os::DoesPathExist("folder"));
		EXPECT_FALSE(Os::DoesPathExist("missing.ini"));
		EXPECT_FALSE(Os::DoesPathExist("missing/settings.ini"));
		// An empty path must not be taken for the current folder.
		EXPECT_FALSE(Os::DoesPathExist(""));
	}
}
