// What tests expect that differs by platform: the system's error codes in failure lines (their
// texts come from Os::DescribeSystemError and Sync::SystemName) and the C runtime's order at
// process exit.
#pragma once

#include <cstdint>

namespace brenvik::Testing
{
	// What a call on a handle that does not exist fails with.
	extern const uint32_t MissingHandleError;
	// Whether __attribute__((destructor)) functions run after the destructors of static objects
	// (glibc), or before those of the highest-priority ones (mingw).
	extern const bool DoDestructorFunctionsRunLast;
	// What Lua's file loader says of a directory named "settings.ini": glibc opens it and fails
	// the read, the Windows C runtime refuses to open it.
	extern const char* const LuaTextForADirectory;
}
