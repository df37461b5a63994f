// cExclusiveLock: a lock that one thread at a time holds, for short stretches that never wait on
// anything else (a slim reader/writer lock taken exclusively on Windows, a mutex on POSIX).
//
// Made at compile time, so a lock that is a static object works before the entry point and
// during static destruction. Not recursive, no shared mode, no time limit. Any thread.
#pragma once

// The platform's state: a header of the platform half, chosen by CMake.
#include BRENVIK_EXCLUSIVE_LOCK_STATE_HEADER

namespace brenvik::Sync
{
	class cExclusiveLock
	{
	public:
		constexpr cExclusiveLock() = default;
		cExclusiveLock(const cExclusiveLock&) = delete;
		cExclusiveLock& operator=(const cExclusiveLock&) = delete;

		// Named as the standard library's lockables are, so that std::lock_guard can hold it.
		// Blocks until this thread holds the lock; the thread must not hold it already.
		void lock();
		// Releases the lock this thread holds.
		void unlock();

	private:
		sExclusiveLockState m_state;
	};
}
