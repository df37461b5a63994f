#include "cPlayQueue.h"

namespace brenvik::Audio
{
	bool cPlayQueue::Push(const uint8_t i_sound, const sPlacement& i_placement)
	{
		return Write({i_sound, i_placement});
	}

	bool cPlayQueue::PushStop(const uint8_t i_sound)
	{
		return Write({i_sound, {}, true});
	}

	bool cPlayQueue::Write(const sPlayRequest& i_request)
	{
		const size_t written = m_written.load(std::memory_order_relaxed);
		if (written - m_read.load(std::memory_order_acquire) >= Capacity)
		{
			return false;
		}
		m_requests[written & (Capacity - 1)] = i_request;
		// Publishes the request, and everything the producer wrote before it (the sound's samples).
		m_written.store(written + 1, std::memory_order_release);
		return true;
	}

	bool cPlayQueue::Pop(sPlayRequest& o_request)
	{
		const size_t read = m_read.load(std::memory_order_relaxed);
		if (read == m_written.load(std::memory_order_acquire))
		{
			return false;
		}
		o_request = m_requests[read & (Capacity - 1)];
		// Hands the slot back to the producer only once it has been read.
		m_read.store(read + 1, std::memory_order_release);
		return true;
	}

	bool cPlayQueue::IsEmpty() const
	{
		return m_read.load(std::memory_order_acquire) == m_written.load(std::memory_order_acquire);
	}
}
