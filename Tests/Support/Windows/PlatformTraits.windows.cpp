/*
 * Supplies the Windows side of the expectations, where reading a file first converts its path and
 * so can fail with a text of its own, built here around the given path.
 */
#include "../PlatformTraits.h"

#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Testing
{
	const uint32_t MissingHandleError = ERROR_INVALID_HANDLE;
	const bool DoesReadingAFileAllocate = true;
	const bool DoDestructorFunctionsRunLast = false;
	const bool CanAWatchedFolderBeRemoved = false;

	// The C runtime's pclose gives the command's exit code itself.
	int GetExitCodeOfCommand(const int i_status)
	{
		return i_status;
	}

	std::string DescribePathConversionFailure(const std::string& i_path)
	{
		return "Failed to allocate memory to convert the path \"" + i_path + "\" to UTF-16";
	}
}
