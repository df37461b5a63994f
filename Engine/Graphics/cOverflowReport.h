// cOverflowReport: one kind of thing a frame record could not hold, over a whole run.
//
// A game that overfills every frame would otherwise write a line per dropped item, frame after
// frame: the first drop of a run writes its kind's line (the caller's), every drop is counted,
// and WriteCounts, when the renderer stops, writes one line per kind that dropped anything, with
// the count. It drops nothing itself. CountDrop may run on any thread (the loop thread fills the
// records); WriteCounts on the main thread once nothing fills a record any more.
#pragma once

#include <atomic>
#include <cstdint>

namespace brenvik::Renderer
{
	class cOverflowReport
	{
	public:
		// i_what is the count line's subject: "Renderer: <count> <i_what> in this run". Static objects only.
		explicit cOverflowReport(const char* i_what);
		cOverflowReport(const cOverflowReport&) = delete;
		cOverflowReport& operator=(const cOverflowReport&) = delete;

		// Counts one dropped item; true for the run's first, whose line the caller writes.
		bool CountDrop();
		// Drops counted in this run.
		uint64_t GetCount() const { return m_count.load(std::memory_order_relaxed); }

		// Writes the count line of every kind that dropped anything, then starts a new run.
		static void WriteCounts();

	private:
		const char* m_what;
		std::atomic<uint64_t> m_count = 0;
		cOverflowReport* m_next = nullptr;
	};
}
