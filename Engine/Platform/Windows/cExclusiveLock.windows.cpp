// AcquireSRWLockExclusive and ReleaseSRWLockExclusive on the word the lock keeps.
#include "../cExclusiveLock.h"

#include "WindowsApi.h"

namespace
{
	using namespace brenvik;

	// A lock made at compile time holds a null word: that must be what SRWLOCK_INIT is.
	constexpr SRWLOCK Unlocked = SRWLOCK_INIT;
	static_assert(Unlocked.Ptr == nullptr);
	static_assert(
		sizeof(SRWLOCK) == sizeof(Sync::sExclusiveLockState) && alignof(SRWLOCK) == alignof(Sync::sExclusiveLockState));

	PSRWLOCK ToSrwLock(Sync::sExclusiveLockState& io_state)
	{
		return reinterpret_cast<PSRWLOCK>(&io_state.srwLock);
	}
}

namespace brenvik::Sync
{
	void cExclusiveLock::lock()
	{
		AcquireSRWLockExclusive(ToSrwLock(m_state));
	}

	void cExclusiveLock::unlock()
	{
		ReleaseSRWLockExclusive(ToSrwLock(m_state));
	}
}
