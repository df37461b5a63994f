#include "cMesh.h"

namespace brenvik
{
	void cMesh::IncrementReferenceCount()
	{
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cMesh::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the mesh happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			delete this;
		}
		return newCount;
	}
}
