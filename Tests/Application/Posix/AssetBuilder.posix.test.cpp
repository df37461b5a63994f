// The asset-builder program on a full disk.
#include <Support/cScratchDirectory.h>
#include <Support/Posix/cFullDisk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	// It checked its stream before the close, so an empty file replaced a good asset and the build went on.
	TEST(AssetBuilderProgram, OnAFullDiskItFailsAndTheLastGoodAssetStays)
	{
		const Testing::cScratchDirectory directory;
		const Testing::cFullDisk disk(directory.GetPath() + "/data");
		disk.WriteFile("run.replay", "parvelle-replay 1\n9 end\n");
		disk.Fill();
		directory.WriteFile("run.replay", "parvelle-replay 1\n3 Right\n# " + std::string(64 * 1024, '.') + "\n9 end\n");
		const std::string command = std::string(ASSET_BUILDER_PATH) + " replay run.replay data/run.replay 2>stderr.txt";
		const int status = std::system(command.c_str());
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), 1);
		const std::string stderrText = directory.ReadFile("stderr.txt");
		EXPECT_TRUE(stderrText.starts_with("asset-builder: Linux failed to write the temporary file")) << stderrText;
		EXPECT_NE(stderrText.find("No space left on device"), std::string::npos) << stderrText;
		EXPECT_EQ(directory.ReadFile("data/run.replay"), "parvelle-replay 1\n9 end\n");
		EXPECT_EQ(disk.ListNames(), (std::vector<std::string>{"filler", "run.replay"}));
		EXPECT_FALSE(std::filesystem::exists("brenvik.log"));
	}
}
