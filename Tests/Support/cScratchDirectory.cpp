#include "cScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace brenvik::Testing
{
	cScratchDirectory::cScratchDirectory()
	{
		m_previousDirectory = std::filesystem::current_path().string();
		// A name nobody else holds: create_directory fails on one that exists.
		std::random_device entropy;
		const std::filesystem::path parent = std::filesystem::temp_directory_path();
		for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
		{
			const std::filesystem::path candidate = parent / ("brenvik-test-" + std::to_string(entropy()));
			std::error_code error;
			if (std::filesystem::create_directory(candidate, error))
			{
				// Forward slashes on every platform, so that a path can stand in a Lua string as it is.
				m_path = candidate.generic_string();
			}
		}
		if (m_path.empty())
		{
			ADD_FAILURE() << "no scratch directory could be made in " << parent;
			return;
		}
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
