/*
 * Supplies the POSIX side of the expectations: errno-based codes, glibc's order at exit, and the
 * wait status from pclose decoded into an exit code.
 */
#include "../PlatformTraits.h"

#include <cerrno>

#include <sys/wait.h>

namespace brenvik::Testing
{
	const uint32_t MissingHandleError = EINVAL;
	const bool DoesReadingAFileAllocate = false;
	const bool DoDestructorFunctionsRunLast = true;
	const bool CanAWatchedFolderBeRemoved = true;

	int GetExitCodeOfCommand(const int i_status)
	{
		// A command ending with exit code 3 gives 3; one killed by a signal gives -1.
		return WIFEXITED(i_status) ? WEXITSTATUS(i_status) : -1;
	}

	std::string DescribePathConversionFailure(const std::string&)
	{
		return "";
	}
}
