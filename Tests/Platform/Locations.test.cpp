// Locations in a folder that holds data/: the self-contained place where every file keeps its
// bare name, and the folders it makes for files that are written.
#include <Platform/Locations.h>
#include <Platform/Log.h>

#include "../Support/cLogCapture.h"
#include "../Support/cScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brenvik
{
	namespace
	{
		class LocationsTest : public testing::Test
		{
		protected:
			~LocationsTest() override
			{
				// The log may have opened in the folders of the test; the next line opens it here again.
				Log::Close();
				Locations::ResetForTesting();
			}

			Testing::cScratchDirectory m_scratch;
		};
	}

	TEST_F(LocationsTest, AStartingFolderWithDataKeepsEveryFileThereUnderItsBareName)
	{
		std::filesystem::create_directory("data");
		const Testing::cLogCapture log;
		Locations::Settle("Parvelle", "../share/parvelle");
		EXPECT_FALSE(Locations::IsInstalled());
		EXPECT_EQ(Locations::SettingsFile(), "settings.ini");
		EXPECT_EQ(Locations::LogFile(), "brenvik.log");
		EXPECT_EQ(Locations::FromStartingFolder("run.replay"), "run.replay");
		EXPECT_TRUE(
			std::filesystem::equivalent(std::filesystem::current_path(), Locations::ToPath(m_scratch.GetPath())));
		EXPECT_TRUE(log.GetLines().empty()) << "a self-contained run logs as it always did";
	}

	TEST_F(LocationsTest, FoldersForAFileAreMadeFromTheTopDownAndExistingOnesAreKept)
	{
		const std::string file = m_scratch.GetPath() + "/a/b\xC3\xA9/c/brenvik.log";
		ASSERT_TRUE(Locations::MakeFoldersFor(file));
		EXPECT_TRUE(std::filesystem::is_directory(Locations::ToPath(file).parent_path()));
		EXPECT_TRUE(Locations::MakeFoldersFor(file)) << "a second time finds them there";
		m_scratch.WriteFile("plain", "");
		EXPECT_FALSE(Locations::MakeFoldersFor(m_scratch.GetPath() + "/plain/sub/brenvik.log")) << "a file in the way";
	}
}
