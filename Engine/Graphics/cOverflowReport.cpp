/*
 * Chains the reports into a list as they are constructed, counts drops atomically, and at the end
 * of a run walks the list to log and reset the counts.
 */
#include "cOverflowReport.h"

#include <Platform/Log.h>

namespace brenvik::Renderer
{
	namespace
	{
		// Constant-initialised, so that reports made while other files' statics start find it ready.
		constinit cOverflowReport* s_firstReport = nullptr;
	}

	cOverflowReport::cOverflowReport(const char* const i_what) : m_what(i_what), m_next(s_firstReport)
	{
		s_firstReport = this;
	}

	bool cOverflowReport::CountDrop()
	{
		// fetch_add returns the value before the addition, so of several threads dropping at once
		// only one sees 0.
		return m_count.fetch_add(1, std::memory_order_relaxed) == 0;
	}

	void cOverflowReport::WriteCounts()
	{
		for (cOverflowReport* report = s_firstReport; report != nullptr; report = report->m_next)
		{
			const uint64_t count = report->m_count.exchange(0, std::memory_order_relaxed);
			if (count != 0)
			{
				Log::Write("Renderer: %llu %s in this run", static_cast<unsigned long long>(count), report->m_what);
			}
		}
	}
}
