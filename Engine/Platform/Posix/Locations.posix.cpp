// The POSIX half of Locations: the executable from /proc/self/exe and the user's folders from
// the XDG base directory variables, which count only when absolute.
#include "../LocationsPlatform.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace brenvik::Locations::Platform
{
	namespace
	{
		struct sXdgFolder
		{
			// The fallback starts with a slash because it is appended directly to HOME.
			const char* variable;
			// Under $HOME when the variable is unset, empty or relative.
			const char* fallback;
		};

		sXdgFolder GetXdgFolder(const eUserFolder i_kind)
		{
			switch (i_kind)
			{
			case eUserFolder::Config: return {"XDG_CONFIG_HOME", "/.config"};
			// State leaves the switch for the return below, which also gives the function a result
			// for a value outside the enum.
			case eUserFolder::State: break;
			}
			return {"XDG_STATE_HOME", "/.local/state"};
		}

		bool IsAbsolute(const char* const i_path)
		{
			// An empty string fails here too, since its first character is the terminator.
			return i_path != nullptr && i_path[0] == '/';
		}

		std::string LowerCase(const char* const i_name)
		{
			std::string name(i_name);
			for (char& character : name)
			{
				// tolower is undefined for negative values other than EOF, which a plain char
				// above 127 may be; hence the cast to unsigned char.
				character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
			}
			return name;
		}
	}

	std::string ExecutablePath(std::string& o_problem)
	{
		std::string path(256, '\0');
		for (;;)
		{
			const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
			if (length < 0)
			{
				o_problem = std::string("Linux failed to read \"/proc/self/exe\": ") + std::strerror(errno);
				return {};
			}
			// readlink cuts a long path without an error and adds no terminator. A length equal to
			// the buffer may therefore be a cut path: 256 bytes read into 256 are read again into
			// 512.
			if (static_cast<size_t>(length) < path.size())
			{
				path.resize(static_cast<size_t>(length));
				return path;
			}
			path.resize(path.size() * 2);
		}
	}

	// Only builds the path and makes nothing on disk. With XDG_CONFIG_HOME unset, HOME
	// "/home/user" and the name "Game", Config gives "/home/user/.config/game".
	std::string UserFolder(const eUserFolder i_kind, const char* const i_name, std::string& o_problem)
	{
		const sXdgFolder folder = GetXdgFolder(i_kind);
		const char* const base = std::getenv(folder.variable);
		if (IsAbsolute(base))
		{
			return std::string(base) + "/" + LowerCase(i_name);
		}
		const char* const home = std::getenv("HOME");
		if (!IsAbsolute(home))
		{
			o_problem = std::string("neither ") + folder.variable + " nor HOME names an absolute folder";
			return {};
		}
		return std::string(home) + folder.fallback + "/" + LowerCase(i_name);
	}

	bool MakeFolder(const std::string& i_path)
	{
		// mkdir makes only the last folder of the path, so its parent must exist.
		return mkdir(i_path.c_str(), 0700) == 0 || errno == EEXIST;
	}
}
