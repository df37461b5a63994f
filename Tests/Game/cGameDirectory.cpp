#include "cGameDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brenvik::Testing
{
	cGameDirectory::cGameDirectory(const eData i_data)
	{
		std::error_code error;
		if (i_data == eData::Linked)
		{
			std::filesystem::create_directory_symlink(BRENVIK_DATA_PARENT "/data", "data", error);
		}
		else
		{
			std::filesystem::copy(BRENVIK_DATA_PARENT "/data", "data", std::filesystem::copy_options::recursive, error);
		}
		EXPECT_FALSE(error) << "providing the built data: " << error.message();
	}

	void cGameDirectory::RemoveDataFile(const std::string& i_path) const
	{
		std::error_code error;
		EXPECT_TRUE(std::filesystem::remove("data/" + i_path, error)) << i_path << ": " << error.message();
	}

	void cGameDirectory::WriteDataFile(const std::string& i_path, const std::string& i_contents) const
	{
		WriteFile("data/" + i_path, i_contents);
	}
}
