#include <Platform/Os.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		// A message the read must replace on failure and leave alone on success.
		constexpr const char* EarlierMessage = "an earlier message";

		class OsReadWholeFileTest : public testing::Test
		{
		protected:
			~OsReadWholeFileTest() override { m_contents.Free(); }

			cOutcome Read(const std::string& i_path)
			{
				m_errorMessage = EarlierMessage;
				// Not a block: the read must not free it, only forget it.
				m_contents.size = 7;
				return Os::ReadWholeFile(i_path.c_str(), m_contents, &m_errorMessage);
			}

			std::string GetContents() const
			{
				return std::string(reinterpret_cast<const char*>(m_contents.data), m_contents.size);
			}

			void ExpectNoContents() const
			{
				EXPECT_EQ(m_contents.data, nullptr);
				EXPECT_EQ(m_contents.size, 0u);
			}

			Testing::cScratchDirectory m_directory;
			sFileContents m_contents;
			std::string m_errorMessage;
		};

		bool Exists(const char* i_path)
		{
			struct stat status;
			return stat(i_path, &status) == 0;
		}
	}

	TEST_F(OsReadWholeFileTest, ReadsEveryByteOfAFile)
	{
		std::string bytes;
		for (int i = 0; i < 100000; ++i)
		{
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
		ExpectNoContents();
		EXPECT_EQ(m_errorMessage, EarlierMessage);
	}

	TEST_F(OsReadWholeFileTest, AMissingFileOrDirectoryOnThePathIsFileNotFound)
	{
		m_directory.WriteFile("plain.txt", "not a directory");
		struct sCase
		{
			const char* path;
			const char* systemText;
		};
		const sCase cases[] = {
			{"missing.bin", "No such file or directory"},
			{"missing/file.bin", "No such file or directory"},
			{"plain.txt/file.bin", "Not a directory"},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(Read(c.path), Outcomes::FileNotFound) << c.path;
			EXPECT_EQ(m_errorMessage,
				std::string("Linux failed to open the file \"") + c.path + "\" for reading: " + c.systemText);
			ExpectNoContents();
		}
	}

	TEST_F(OsReadWholeFileTest, ADirectoryIsAFailure)
	{
		std::filesystem::create_directory("folder");
		EXPECT_EQ(Read("folder"), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage, "Failed to read the file \"folder\": it is not a regular file");
		ExpectNoContents();
	}

	TEST_F(OsReadWholeFileTest, WithoutAnErrorMessageFailuresLeaveNoTextAnywhere)
	{
		std::filesystem::create_directory("folder");
		const Testing::cLogCapture log;
		EXPECT_EQ(Os::ReadWholeFile("missing.bin", m_contents), Outcomes::FileNotFound);
		EXPECT_EQ(Os::ReadWholeFile("folder", m_contents, nullptr), Outcomes::Failure);
		EXPECT_EQ(Os::ReadWholeFile(nullptr, m_contents, nullptr), Outcomes::Failure);
		ExpectNoContents();
		EXPECT_TRUE(log.GetLines().empty());
	}

	TEST_F(OsReadWholeFileTest, AFileOf4GiBOrMoreFailsNamingItsSize)
	{
		// Sparse: the size is there, the data is not, so nothing of it is allocated or read.
		const int file = open("huge.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(file, 0);
		ASSERT_EQ(ftruncate(file, Os::LargestWholeFile + 1), 0);
		close(file);
		EXPECT_EQ(Read("huge.bin"), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			"Failed to read the file \"huge.bin\": its size of 4294967296 bytes is too large to read in one piece "
			"(the largest is 4294967295 bytes)");
		ExpectNoContents();
	}

	TEST_F(OsReadWholeFileTest, AFileThatEndsBeforeItsSizeIsAFailureNotAShortRead)
	{
		// Attribute files of /sys report a size of one page but hold a few bytes: the same as a
		// file that shrank between taking its size and reading it.
		const char* const path = "/sys/devices/system/cpu/online";
		struct stat status;
		if (stat(path, &status) != 0)
		{
			GTEST_SKIP() << path << " does not exist here";
		}
		const size_t actualSize = Testing::ReadWholeTextFile(path).size();
		ASSERT_LT(actualSize, static_cast<size_t>(status.st_size));
		EXPECT_EQ(Read(path), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			std::string("Failed to read the contents of the file \"") + path + "\": it ended after " +
				std::to_string(actualSize) + " of its " + std::to_string(status.st_size) + " bytes");
		ExpectNoContents();
	}

	TEST_F(OsReadWholeFileTest, AFileThatReportsNoSizeIsReadToItsEnd)
	{
		// Both report a size of 0; the second holds megabytes, so the block has to grow.
		for (const char* const path : {"/proc/version", "/proc/kallsyms"})
		{
			if (!Exists(path))
			{
				continue;
			}
			const std::string expected = Testing::ReadWholeTextFile(path);
			ASSERT_FALSE(expected.empty()) << path;
			EXPECT_EQ(Read(path), Outcomes::Success) << m_errorMessage;
			EXPECT_EQ(GetContents(), expected) << path;
			m_contents.Free();
		}
	}

	TEST(Os, FreeReleasesTheBlockAndEmptiesTheContents)
	{
		sFileContents contents;
		contents.data = static_cast<uint8_t*>(std::malloc(3));
		contents.size = 3;
		contents.Free();
		EXPECT_EQ(contents.data, nullptr);
		EXPECT_EQ(contents.size, 0u);

		contents.size = 5;
		contents.Free();
		EXPECT_EQ(contents.data, nullptr);
		EXPECT_EQ(contents.size, 0u);
	}

	TEST(Os, SystemErrorsAreDescribedByTheSystemsTextOrTheirNumber)
	{
		EXPECT_EQ(Os::DescribeSystemError(ENOENT), "No such file or directory");
		EXPECT_EQ(Os::DescribeSystemError(EACCES), "Permission denied");
		for (const uint32_t unknown : {4000u, 0x80000000u, 0xFFFFFFFFu})
		{
			EXPECT_EQ(Os::DescribeSystemError(unknown),
				"Linux System Code " + std::to_string(unknown) + " (no text description exists)");
		}
		errno = ENOTDIR;
		EXPECT_EQ(Os::GetLastSystemError(), static_cast<uint32_t>(ENOTDIR));
	}

	TEST(Os, WellFormedTextConvertsBothWaysUnchanged)
	{
		struct sCase
		{
			const char* utf8;
			const char16_t* utf16;
		};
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

	TEST(Os, IllFormedUtf8GetsOneReplacementCharacterPerBadSequence)
	{
		struct sCase
		{
			const char* utf8;
			const char16_t* utf16;
		};
		const sCase cases[] = {
			{"a\xFF"
			 "b",
				u"a\uFFFDb"},
			{"\x80", u"\uFFFD"},
			// Cut short, at the end and before other text.
			{"\xE2\x82", u"\uFFFD"},
			{"\xE2\x82z", u"\uFFFDz"},
			// Overlong, and an encoded surrogate.
			{"\xC0\xAF!", u"\uFFFD!"},
			{"\xED\xA0\x80", u"\uFFFD"},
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
		EXPECT_EQ(Os::Utf8ToUtf16(nullptr), u"INVALIDCONVERSION");
		EXPECT_EQ(Os::Utf16ToUtf8(nullptr), "INVALIDCONVERSION");
		EXPECT_TRUE(log.HasLine("Couldn't convert a UTF-8 string to UTF-16: no string was given (a null pointer)"));
		EXPECT_TRUE(log.HasLine("Couldn't convert a UTF-16 string to UTF-8: no string was given (a null pointer)"));
	}
}
