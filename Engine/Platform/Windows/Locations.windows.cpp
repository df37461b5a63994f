// The Windows half of Locations: the executable from GetModuleFileNameW and the user's folders
// from %APPDATA% (settings) and %LOCALAPPDATA% (the log).
#include "../LocationsPlatform.h"

#include "../Os.h"
#include "WindowsApi.h"

#include <cstdlib>

namespace brenvik::Locations::Platform
{
	// Tries again with a buffer twice as large until the name fits. GetModuleFileNameW gives the
	// buffer's full size when it had to cut the name, so only a smaller length is a whole one:
	// with 260 units, a name of 259 is returned, while one of 260 gives 260 and the buffer grows
	// to 520.
	std::string ExecutablePath(std::string& o_problem)
	{
		std::wstring path(MAX_PATH, L'\0');
		for (;;)
		{
			const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
			if (length == 0)
			{
				o_problem =
					"Windows failed to name the program's file: " + Os::DescribeSystemError(Os::GetLastSystemError());
				return {};
			}
			if (length < path.size())
			{
				path.resize(length);
				return Os::Utf16ToUtf8(Windows::AsUtf16(path.c_str()));
			}
			path.resize(path.size() * 2);
		}
	}

	std::string UserFolder(const eUserFolder i_kind, const char* const i_name, std::string& o_problem)
	{
		const wchar_t* const variable = i_kind == eUserFolder::State ? L"LOCALAPPDATA" : L"APPDATA";
		const wchar_t* const base = _wgetenv(variable);
		// An empty variable counts as missing, since the result would otherwise start at the root
		// of the current drive.
		if (base == nullptr || base[0] == L'\0')
		{
			o_problem = "the environment has no %" + Os::Utf16ToUtf8(Windows::AsUtf16(variable)) + "%";
			return {};
		}
		return Os::Utf16ToUtf8(Windows::AsUtf16(base)) + "\\" + i_name;
	}

	bool MakeFolder(const std::string& i_path)
	{
		const std::u16string path = Os::Utf8ToUtf16(i_path.c_str());
		// A folder that is there already is a success. Only the last folder of the path is made,
		// so its parent must exist.
		return CreateDirectoryW(Windows::AsWide(path), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
	}
}
