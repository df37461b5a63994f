// The Windows state of Sync::cExclusiveLock: an SRWLOCK, which is one pointer-sized word, kept
// as that word so that the engine's headers need not include windows.h. Null is SRWLOCK_INIT
// (checked where the lock is used). cExclusiveLock.h only.
#pragma once

namespace brenvik::Sync
{
	struct sExclusiveLockState
	{
		void* srwLock = nullptr;
	};
}
