#include "cScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace brenvik::Testing
{
	cScratchDirectory::cScratchDirectory()
	{
		m_previousDirectory = std::filesystem::current_path().string();
		std::string pattern = (std::filesystem::temp_directory_path() / "brenvik-test-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			ADD_FAILURE() << "mkdtemp failed for " << pattern;
			return;
		}
		m_path = pattern;
		std::filesystem::current_path(m_path);
	}

	cScratchDirectory::~cScratchDirectory()
	{
		std::filesystem::current_path(m_previousDirectory);
		if (!m_path.empty())
		{
			std::error_code ignored;
			// A test may have taken write permission away; give it back so removal succeeds.
			std::filesystem::permissions(
				m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
			std::filesystem::remove_all(m_path, ignored);
		}
	}

	void cScratchDirectory::WriteFile(const std::string& i_name, const std::string& i_contents) const
	{
		std::ofstream file(m_path + "/" + i_name, std::ios::binary | std::ios::trunc);
		file << i_contents;
	}

	std::string cScratchDirectory::ReadFile(const std::string& i_name) const
	{
		return ReadWholeTextFile(m_path + "/" + i_name);
	}

	std::string ReadWholeTextFile(const std::string& i_path)
	{
		std::ifstream file(i_path, std::ios::binary);
		std::ostringstream contents;
		contents << file.rdbuf();
		return contents.str();
	}
}
