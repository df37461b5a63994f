// The POSIX state of Sync::cExclusiveLock: a mutex, made at compile time. cExclusiveLock.h only.
#pragma once

#include <mutex>

namespace brenvik::Sync
{
	struct sExclusiveLockState
	{
		std::mutex mutex;
	};
}
