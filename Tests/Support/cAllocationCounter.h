// cAllocationCounter: counts the heap allocations the current thread makes while the counter
// exists, so a test can show that some code allocates nothing (or exactly what it should), and
// can make allocations fail to reach out-of-memory paths.
//
// The test support library replaces the global operator new and operator delete family (plain,
// array, nothrow, aligned and sized forms) with versions on malloc and free that report to the
// counters of the calling thread; linking brenvik_test_support is all it takes. This works in
// sanitizer builds too: AddressSanitizer still checks the malloc and free underneath (though it
// no longer reports a new/delete mismatch). Only operator new is seen: direct malloc calls (C
// libraries, Lua, SDL) are not counted.
//
// Usage:
//     warmUp();                              // let caches and lists reach their size first
//     const Testing::cAllocationCounter counter;
//     codeUnderTest();
//     EXPECT_EQ(counter.GetAllocationCount(), 0u);
//
// Counters nest: an allocation counts for every counter alive on the thread. Each counter only
// sees its own thread, so other threads (and their allocations) never disturb it. Create, query
// and destroy a counter on one thread, innermost first; it is not copyable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik::Testing
{
	class cAllocationCounter
	{
	public:
		// Starts counting on the calling thread.
		cAllocationCounter();
		// Stops counting; an outer counter goes on.
		~cAllocationCounter();
		cAllocationCounter(const cAllocationCounter&) = delete;
		cAllocationCounter& operator=(const cAllocationCounter&) = delete;

		// Calls of any operator new since the counter started (failed ones included).
		uint64_t GetAllocationCount() const { return m_allocationCount; }
		// Calls of any operator delete with a non-null pointer since the counter started.
		uint64_t GetDeallocationCount() const { return m_deallocationCount; }
		// Bytes asked for by those allocations.
		uint64_t GetAllocatedByteCount() const { return m_allocatedByteCount; }
		// Sets the three counts back to 0.
		void Reset();

		// Makes the next i_count allocations on this thread fail while this counter is the innermost one: the
		// throwing forms throw std::bad_alloc, the nothrow forms return null. 0 stops the failures.
		void FailNextAllocations(uint64_t i_count) { m_failuresLeft = i_count; }

		// For the replaced operators: records one allocation of i_size bytes; true when it is to fail.
		static bool RecordAllocation(std::size_t i_size);
		// For the replaced operators: records one deallocation.
		static void RecordDeallocation();

	private:
		cAllocationCounter* m_outer = nullptr;
		uint64_t m_allocationCount = 0;
		uint64_t m_deallocationCount = 0;
		uint64_t m_allocatedByteCount = 0;
		uint64_t m_failuresLeft = 0;
	};
}
