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
			CoTaskMemFree(localAppData);
			o_problem = "Windows failed to find the local application data folder: " +
				DescribeSystemError(static_cast<uint32_t>(result));
			return Outcomes::Failure;
		}
		o_folder = Utf16ToUtf8(Windows::AsUtf16(localAppData)) + "\\" + i_programName;
		CoTaskMemFree(localAppData);
		return Outcomes::Success;
	}

	cOutcome MakePrivateFolder(const std::string& i_folder, std::string& o_problem)
	{
		// A new folder under the user's profile inherits an access list of the user (and the system) alone.
		const std::u16string folder = Utf8ToUtf16(i_folder.c_str());
		if (!CreateDirectoryW(Windows::AsWide(folder), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
		{
			o_problem = Platform::SystemFailureText("make the folder", i_folder.c_str(), "", GetLastError());
			return Outcomes::Failure;
		}
		const DWORD attributes = GetFileAttributesW(Windows::AsWide(folder));
		if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
		{
			o_problem = Platform::Quoted(i_folder.c_str()) + " is not a folder";
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}
}
