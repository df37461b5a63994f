// The whole-file replacement on every platform: what it leaves at the path and beside it.
#include <Platform/AtomicFile.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// The scratch directory is the current one while a test runs, so relative paths and the
		// listing of "." see only what the test made.
		class AtomicFileTest : public testing::Test
		{
		protected:
			// The message is cleared first, so that text found after a call comes from that call.
			cOutcome Write(const char* const i_path, const std::string& i_bytes)
			{
				m_errorMessage.clear();
				return AtomicFile::Write(i_path, i_bytes.data(), i_bytes.size(), &m_errorMessage);
			}

			// No temporary file is ever left behind.
			static std::vector<std::string> ListNames(const std::string& i_folder)
			{
				std::vector<std::string> names;
				for (const auto& entry : std::filesystem::directory_iterator(i_folder))
				{
					names.push_back(entry.path().filename().string());
				}
				// Directory iteration has no fixed order, so the names are sorted to be comparable
				// with a fixed list.
				std::sort(names.begin(), names.end());
				return names;
			}

			Testing::cScratchDirectory m_directory;
			std::string m_errorMessage;
		};
	}

	TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole)
	{
		std::filesystem::create_directory("folder");
		// The longest content goes first: if a shorter write only overwrote the start of the file,
		// the old tail would show in the comparisons below. The empty string checks that a file
		// can be replaced by nothing.
		const std::string longer(100000, 'x');
		ASSERT_EQ(Write("folder/out.bin", longer), Outcomes::Success) << m_errorMessage;
		EXPECT_EQ(m_directory.ReadFile("folder/out.bin"), longer);
		for (const std::string& bytes : {std::string("short"), std::string()})
		{
			ASSERT_EQ(Write("folder/out.bin", bytes), Outcomes::Success) << m_errorMessage;
			EXPECT_EQ(m_directory.ReadFile("folder/out.bin"), bytes);
		}
		ASSERT_EQ(Write("plain.bin", "here"), Outcomes::Success) << m_errorMessage;
		EXPECT_EQ(m_directory.ReadFile("plain.bin"), "here");
		EXPECT_EQ(ListNames("folder"), std::vector<std::string>{"out.bin"});
		EXPECT_EQ(ListNames("."), (std::vector<std::string>{"folder", "plain.bin"}));
	}

	TEST_F(AtomicFileTest, WhatCannotBeReplacedStaysAndNothingIsLeftBeside)
	{
		// The inner folder shows afterwards that the refused write left the outer one and its
		// contents alone.
		std::filesystem::create_directories("folder/inside");
		EXPECT_EQ(Write("folder", "bytes"), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage, "Failed to write the file \"folder\": it is not a regular file");
		EXPECT_TRUE(std::filesystem::is_directory("folder/inside"));

		// A missing parent folder is not made; the write fails at its temporary file. Only two
		// parts of the message are compared, so its other wording is left open.
		EXPECT_EQ(Write("missing/out.bin", "bytes"), Outcomes::Failure);
		EXPECT_NE(m_errorMessage.find("failed to create the temporary file"), std::string::npos) << m_errorMessage;
		EXPECT_NE(m_errorMessage.find("for \"missing/out.bin\""), std::string::npos) << m_errorMessage;

		// Called without the helper, so the message of the failure before is still there. The
		// equality shows that the text is replaced and not added to.
		EXPECT_EQ(AtomicFile::Write(nullptr, "x", 1, &m_errorMessage), Outcomes::Failure);
		EXPECT_EQ(m_errorMessage, "Failed to write a file: no path was given");
		EXPECT_EQ(ListNames("."), std::vector<std::string>{"folder"});
		EXPECT_EQ(ListNames("folder"), std::vector<std::string>{"inside"});
	}
}
