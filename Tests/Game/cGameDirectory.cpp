/*
 * Provides tests with the built data, by link or by copy, and edits its files, reporting file
 * system errors as test failures instead of exceptions.
 */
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
		// An absent file makes remove return false with no error set, so that fails the test too.
		EXPECT_TRUE(std::filesystem::remove("data/" + i_path, error)) << i_path << ": " << error.message();
	}

	void cGameDirectory::WriteDataFile(const std::string& i_path, const std::string& i_contents) const
	{
		WriteFile("data/" + i_path, i_contents);
	}

	void cGameDirectory::RenameInDataFile(
		const std::string& i_path, const std::string& i_name, const std::string& i_newName) const
	{
		ASSERT_EQ(i_name.size(), i_newName.size());
		std::string bytes = ReadFile("data/" + i_path);
		// The terminator in the search keeps a longer name that merely starts with i_name from
		// matching: "sky" does not match "skyline". Only the first match is renamed.
		const size_t at = bytes.find(i_name + '\0');
		ASSERT_NE(at, std::string::npos) << i_name << " in " << i_path;
		bytes.replace(at, i_name.size(), i_newName);
		WriteDataFile(i_path, bytes);
	}
}
