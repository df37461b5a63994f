/*
 * Keeps the pad ids packed at the front of a fixed array in order of arrival, with m_count as the
 * end of the valid part.
 */
#include "cGamepadOrder.h"

namespace brenvik::Application
{
	bool cGamepadOrder::Add(const int32_t i_id)
	{
		if (i_id == NoPad || m_count == Capacity || Contains(i_id))
		{
			return false;
		}
		m_ids[m_count++] = i_id;
		return true;
	}

	bool cGamepadOrder::Remove(const int32_t i_id)
	{
		for (size_t index = 0; index < m_count; ++index)
		{
			if (m_ids[index] != i_id)
			{
				continue;
			}
			// Closes the gap without changing the order: removing 7 from 4, 7, 9 leaves 4, 9.
			for (size_t later = index + 1; later < m_count; ++later)
			{
				m_ids[later - 1] = m_ids[later];
			}
			--m_count;
			return true;
		}
		return false;
	}

	bool cGamepadOrder::Contains(const int32_t i_id) const
	{
		for (size_t index = 0; index < m_count; ++index)
		{
			if (m_ids[index] == i_id)
			{
				return true;
			}
		}
		return false;
	}
}
