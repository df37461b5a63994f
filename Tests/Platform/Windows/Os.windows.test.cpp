// The whole-file reads, error texts and conversions as Windows gives them.
#include "../OsReadWholeFileTest.h"

#include <Platform/Windows/WindowsApi.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brenvik
{
	TEST_F(OsReadWholeFileTest, AMissingFileOrDirectoryOnThePathIsFileNotFound)
	{
		struct sCase
		{
			const char* path;
			DWORD systemError;
		};
		const sCase cases[] = {
			{"missing.bin", ERROR_FILE_NOT_FOUND},
			{"missing/file.bin", ERROR_PATH_NOT_FOUND},
			{"missing\\file.bin", ERROR_PATH_NOT_FOUND},
		};
		for (const sCase& c : cases)
		{
			EXPECT_EQ(Read(c.path), Outcomes::FileNotFound) << c.path;
			EXPECT_EQ(m_errorMessage,
				std::string("Windows failed to open the file \"") + c.path +
					"\" for reading: " + Os::DescribeSystemError(c.systemError));
			ExpectNoContents();
		}
	}

	TEST_F(OsReadWholeFileTest, ADirectoryOrALockedFileIsAFailure)
	{
		std::filesystem::create_directory("folder");
		EXPECT_EQ(Read("folder"), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			"Windows failed to open the file \"folder\" for reading: " + Os::DescribeSystemError(ERROR_ACCESS_DENIED));
		ExpectNoContents();

		// Held open by another "program" that shares it with nobody.
		m_directory.WriteFile("locked.bin", "locked");
		const HANDLE holder = CreateFileW(
			L"locked.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
		ASSERT_NE(holder, INVALID_HANDLE_VALUE);
		EXPECT_EQ(Read("locked.bin"), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage,
			"Windows failed to open the file \"locked.bin\" for reading: " +
				Os::DescribeSystemError(ERROR_SHARING_VIOLATION));
		ExpectNoContents();
		CloseHandle(holder);
		EXPECT_EQ(Read("locked.bin"), Outcomes::Success);
		EXPECT_EQ(GetContents(), "locked");
	}

	TEST_F(OsReadWholeFileTest, ANameInAnyScriptIsOpened)
	{
		const std::string name = "\xC3\xA9t\xC3\xA9-\xE2\x82\xAC.bin";
		// Made under its wide name: a narrow name would go through the system's code page.
		const HANDLE file = CreateFileW(
			L"\u00e9t\u00e9-\u20ac.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
		ASSERT_NE(file, INVALID_HANDLE_VALUE);
		DWORD written = 0;
		ASSERT_TRUE(WriteFile(file, "summer", 6, &written, nullptr));
		CloseHandle(file);
		EXPECT_EQ(Read(name), Outcomes::Success) << m_errorMessage;
		EXPECT_EQ(GetContents(), "summer");
	}

	TEST(Os, SystemErrorsAreDescribedByTheSystemsTextOrTheirNumber)
	{
		// The system's own words, without the line break FormatMessageW ends them with.
		for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE})
		{
			const std::string text = Os::DescribeSystemError(code);
			EXPECT_FALSE(text.empty()) << code;
			EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
			EXPECT_EQ(text.find("Windows System Code"), std::string::npos) << text;
		}
		for (const uint32_t unknown : {0x2000BEEFu, 0xFFFFFFFFu})
		{
			EXPECT_EQ(Os::DescribeSystemError(unknown),
				"Windows System Code " + std::to_string(unknown) + " (no text description exists)");
		}
		SetLastError(ERROR_PATH_NOT_FOUND);
		EXPECT_EQ(Os::GetLastSystemError(), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
	}

	// MultiByteToWideChar and WideCharToMultiByte with no flags replace what is ill-formed instead
	// of failing, so nothing is logged. The counts of replacements are the system's (Wine's here).
	TEST(Os, TheSystemsConversionsReplaceIllFormedTextWithoutAFailure)
	{
		const Testing::cScratchDirectory directory;
		const Testing::cLogCapture log;
		EXPECT_EQ(Os::Utf8ToUtf16("\xC0\xAF!"), u"\uFFFD\uFFFD!");
		EXPECT_EQ(Os::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD");
		// UTF-8 takes no default character: a lone surrogate becomes U+FFFD.
		EXPECT_EQ(Os::Utf16ToUtf8(u"\xDC00"), "\uFFFD");
		EXPECT_EQ(Os::Utf16ToUtf8(u"a\xD800"), "a\uFFFD");
		EXPECT_TRUE(log.GetLines().empty());
	}

	TEST(Os, DoesPathExistLooksForTheWideName)
	{
		const Testing::cScratchDirectory directory;
		const HANDLE file =
			CreateFileW(L"r\u00e9glages.ini", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
		ASSERT_NE(file, INVALID_HANDLE_VALUE);
		CloseHandle(file);
		EXPECT_TRUE(Os::DoesPathExist("r\xC3\xA9glages.ini"));
		EXPECT_FALSE(Os::DoesPathExist("r\xC3\xA9glages.lua"));
	}
}
