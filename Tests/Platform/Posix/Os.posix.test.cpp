// The whole-file reads and error texts as Linux gives them: its error texts, sparse files and
// the files of /proc and /sys.
#include "../OsReadWholeFileTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik
{
	namespace
	{
		bool Exists(const char* i_path)
		{
			struct stat status;
			return stat(i_path, &status) == 0;
		}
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

	// A player's file is read with a cap: a sparse file of gigabytes fails from its size alone.
	TEST_F(OsReadWholeFileTest, ACappedReadRefusesASparseFileOfGigabytesAndAnUnsizedFileBeyondTheCap)
	{
		const int file = open("records", O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(file, 0);
		ASSERT_EQ(ftruncate(file, 3900000000), 0);
		close(file);
		EXPECT_EQ(Read("records", 4500000), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			"Failed to read the file \"records\": its size of 3900000000 bytes is more than such a file can hold (at "
			"most 4500000 bytes)");
		ExpectNoContents();
		// Megabytes with a reported size of 0: the block stops growing at the cap.
		if (Exists("/proc/kallsyms"))
		{
			EXPECT_EQ(Read("/proc/kallsyms", 5000), Outcomes::Failure);
			EXPECT_EQ(m_errorMessage,
				"Failed to read the file \"/proc/kallsyms\": its size of more than 5000 bytes is more than such a file "
				"can hold (at most 5000 bytes)");
			ExpectNoContents();
		}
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

	TEST(Os, AnOverlongFormOrAnEncodedSurrogateIsOneBadSequence)
	{
		EXPECT_EQ(Os::Utf8ToUtf16("\xC0\xAF!"), u"\uFFFD!");
		EXPECT_EQ(Os::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");
	}
}
