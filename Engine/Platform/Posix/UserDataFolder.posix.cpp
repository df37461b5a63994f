/*
 * Works out where a program's user data belongs and offers the folder checks and creation behind
 * Os::Platform. FindUserDataFolder only composes a path from the environment, so the folder may
 * not exist when it returns.
 */
#include "../UserDataFolder.h"

#include "../OsPlatform.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace brenvik::Os
{
	cOutcome FindUserDataFolder(const char* const i_programName, std::string& o_folder, std::string& o_problem)
	{
		std::string name(i_programName);
		for (char& letter : name)
		{
			letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
		}
		// XDG ignores a relative or empty value.
		const char* const dataHome = std::getenv("XDG_DATA_HOME");
		if (dataHome && dataHome[0] == '/')
		{
			o_folder = std::string(dataHome) + "/" + name;
			return Outcomes::Success;
		}
		const char* const home = std::getenv("HOME");
		if (!home || home[0] != '/')
		{
			o_problem = "neither XDG_DATA_HOME nor HOME names an absolute folder";
			return Outcomes::Failure;
		}
		// With HOME "/home/user" and the name "Game" this gives "/home/user/.local/share/game".
		o_folder = std::string(home) + "/.local/share/" + name;
		return Outcomes::Success;
	}

	namespace Platform
	{
		bool MakeFolderIfMissing(const std::string& i_folder, std::string& o_problem)
		{
			struct stat status = {};
			// EEXIST covers another process making the folder between stat and mkdir. The text
			// below is reached only after mkdir failed, so errno is its own.
			if (stat(i_folder.c_str(), &status) == 0 || mkdir(i_folder.c_str(), 0700) == 0 || errno == EEXIST)
			{
				return true;
			}
			o_problem = SystemFailureText("make the folder", i_folder.c_str(), "", static_cast<uint32_t>(errno));
			return false;
		}

		bool IsFolder(const std::string& i_path)
		{
			struct stat status = {};
			// stat follows links, so a link to a folder counts as one.
			return stat(i_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
		}
	}
}
