/*
 * Finds where the program's data belongs and offers the folder calls for it. FindUserDataFolder
 * only puts the path together: the program's own folder may not exist yet, and MakeFolderIfMissing
 * makes one level at a time.
 */
#include "../UserDataFolder.h"

#include "../Os.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace brenvik::Os
{
	cOutcome FindUserDataFolder(const char* const i_programName, std::string& o_folder, std::string& o_problem)
	{
		PWSTR localAppData = nullptr;
		const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &localAppData);
		if (FAILED(result))
		{
			// The shell's string must be freed by the caller even when the call failed;
			// CoTaskMemFree accepts null.
			CoTaskMemFree(localAppData);
			o_problem = "Windows failed to find the local application data folder: " +
				DescribeSystemError(static_cast<uint32_t>(result));
			return Outcomes::Failure;
		}
		// The known folder's path comes without a trailing backslash, so one is added before the
		// name.
		o_folder = Utf16ToUtf8(Windows::AsUtf16(localAppData)) + "\\" + i_programName;
		CoTaskMemFree(localAppData);
		return Outcomes::Success;
	}

	namespace Platform
	{
		// A new folder under the user's profile inherits an access list of the user (and the system) alone.
		bool MakeFolderIfMissing(const std::string& i_folder, std::string& o_problem)
		{
			if (CreateDirectoryW(Windows::AsWide(Utf8ToUtf16(i_folder.c_str())), nullptr) ||
				GetLastError() == ERROR_ALREADY_EXISTS)
			{
				return true;
			}
			o_problem = SystemFailureText("make the folder", i_folder.c_str(), "", GetLastError());
			return false;
		}

		bool IsFolder(const std::string& i_path)
		{
			const DWORD attributes = GetFileAttributesW(Windows::AsWide(Utf8ToUtf16(i_path.c_str())));
			// False both for a path that cannot be queried and for a file.
			return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		}
	}
}
