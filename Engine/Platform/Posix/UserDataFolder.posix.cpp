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
		o_folder = std::string(home) + "/.local/share/" + name;
		return Outcomes::Success;
	}

	cOutcome MakePrivateFolder(const std::string& i_folder, std::string& o_problem)
	{
		// Each parent in turn, so that a missing ~/.local/share is made too.
		for (size_t slash = i_folder.find('/', 1);; slash = i_folder.find('/', slash + 1))
		{
			const std::string part = i_folder.substr(0, slash);
			struct stat status = {};
			if (stat(part.c_str(), &status) != 0 && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
			{
				o_problem =
					Platform::SystemFailureText("make the folder", part.c_str(), "", static_cast<uint32_t>(errno));
				return Outcomes::Failure;
			}
			if (slash == std::string::npos)
			{
				break;
			}
		}
		struct stat status = {};
		if (stat(i_folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
		{
			o_problem = Platform::Quoted(i_folder.c_str()) + " is not a folder";
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}
}
