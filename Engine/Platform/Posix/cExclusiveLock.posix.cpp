/*
 * Forwards lock and unlock to the std::mutex in m_state.
 */
#include "../cExclusiveLock.h"

namespace brenvik::Sync
{
	void cExclusiveLock::lock()
	{
		m_state.mutex.lock();
	}

	void cExclusiveLock::unlock()
	{
		m_state.mutex.unlock();
	}
}
