// cFileLock: an exclusive lock on a lock file, held across processes (flock on POSIX, LockFileEx
// on Windows), so that programs sharing a folder take turns at its files.
//
// It guards nothing by itself: every party must take the same lock file. The file is made when
// missing and left in place. A failure is described in the caller's string and logged by nobody
// here. Not recursive; one thread uses an object at a time.
#pragma once

#include "cOutcome.h"

#include <cstdint>
#include <string>

namespace brenvik::Sync
{
	class cFileLock
	{
	public:
		cFileLock() = default;
		cFileLock(const cFileLock&) = delete;
		cFileLock& operator=(const cFileLock&) = delete;
		~cFileLock() { Unlock(); }

		// Blocks until this object holds the lock on the file at i_path; Failure (o_problem set) when the file
		// cannot be made or locked.
		cOutcome Lock(const char* i_path, std::string& o_problem);
		// Releases the lock, if held.
		void Unlock();

	private:
		// The open lock file (a descriptor or a handle), -1 when none.
		intptr_t m_file = -1;
	};
}
