// The fixture of the whole-file reads, shared by the portable tests and each platform's own.
#pragma once

#include <Platform/Os.h>

#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <string>

namespace brenvik
{
	// A message the read must replace on failure and leave alone on success.
	constexpr const char* EarlierMessage = "an earlier message";

	class OsReadWholeFileTest : public testing::Test
	{
	protected:
		~OsReadWholeFileTest() override { m_contents.Free(); }

		// Without a cap, ReadWholeFile; with one, ReadWholeFileUpTo.
		cOutcome Read(const std::string& i_path, const uint64_t i_largestSize = 0)
		{
			m_errorMessage = EarlierMessage;
			// Not a block: the read must not free it, only forget it.
			m_contents.size = 7;
			return i_largestSize == 0
				? Os::ReadWholeFile(i_path.c_str(), m_contents, &m_errorMessage)
				: Os::ReadWholeFileUpTo(i_path.c_str(), i_largestSize, m_contents, &m_errorMessage);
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
}
