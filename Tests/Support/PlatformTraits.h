// What tests expect that differs by platform: the system's error codes in failure lines (their
// texts come from Os::DescribeSystemError and Sync::SystemName), the C runtime's order at
// process exit, and how it reports a child's exit.
#pragma once

#include <cstdint>
#include <string>

namespace brenvik::Testing
{
	// What a call on a handle that does not exist fails with.
	extern const uint32_t MissingHandleError;
	// Whether __attribute__((destructor)) functions run after the destructors of static objects
	// (glibc), or before those of the highest-priority ones (mingw).
	extern const bool DoDestructorFunctionsRunLast;
	// The exit code of a command whose pipe pclose closed with i_status; -1 when it did not exit.
	int GetExitCodeOfCommand(int i_status);
	// Whether Os::ReadWholeFile allocates with operator new before it opens the file (Windows
	// converts the path to UTF-16), so that a load's first allocation is not its own.
	extern const bool DoesReadingAFileAllocate;
	// Whether a folder that a cFileWatch watches can be removed; Wine refuses while the watch holds it open.
	extern const bool CanAWatchedFolderBeRemoved;
	// What Os::ReadWholeFile says when that allocation fails; empty where it makes none.
	std::string DescribePathConversionFailure(const std::string& i_path);
}
