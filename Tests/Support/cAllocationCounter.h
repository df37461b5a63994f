// cAllocationCounter: counts the heap allocations the current thread makes while the counter
// exists, so a test can show that some code allocates nothing (or exactly what it should), and
// can make allocations fail to reach out-of-memory paths.
//
// The test support library replaces the global operator new and operator delete family (plain,
// array, nothrow, aligned and sized forms) with versions on malloc and free that report to the
// counters of the calling thread; linking brenvik_test_support is all it takes. This works in
// sanitizer builds too: AddressSanitizer still checks the malloc and free underneath (though it
// no longer reports a new/delete mismatch). Only operator new is seen: direct malloc calls (C
// libraries, SDL) are not counted. The user settings' Lua state allocates with operator new, so
// it is counted.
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

#include <atomic>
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

		// The allocations FailAllocation counts.
		enum class eForms : uint8_t
		{
			Any,
			// Only the nothrow forms: for code that calls into a library which cannot survive a failing throwing
			// form (a graphics driver), so that only the sites built to fail are reached.
			NothrowOnly,
		};

		// Makes the next i_count allocations on this thread fail while this counter is the innermost one: the
		// throwing forms throw std::bad_alloc, the nothrow forms return null. 0 stops the failures.
		void FailNextAllocations(uint64_t i_count) { m_failuresLeft = i_count; }
		// Makes exactly the i_ordinal-th allocation of i_forms from now fail (1 = the next one) while this counter
		// is the innermost one, or with i_isLasting that one and every later one of i_forms (memory that has run
		// out for good). The others succeed. 0 cancels it.
		void FailAllocation(uint64_t i_ordinal, eForms i_forms = eForms::Any, bool i_isLasting = false);
		// How many allocations FailAllocation's choice has failed so far.
		uint64_t GetChosenFailureCount() const { return m_chosenFailureCount; }

		// For the replaced operators: records one allocation of i_size bytes; true when it is to fail.
		static bool RecordAllocation(std::size_t i_size, bool i_isNothrow);
		// For the replaced operators: records one deallocation.
		static void RecordDeallocation();

	private:
		// Counts one allocation towards the one FailAllocation chose; true when it is that one.
		bool IsChosenAllocation(bool i_isNothrow);

		cAllocationCounter* m_outer = nullptr;
		uint64_t m_allocationCount = 0;
		uint64_t m_deallocationCount = 0;
		uint64_t m_allocatedByteCount = 0;
		uint64_t m_failuresLeft = 0;
		uint64_t m_allocationsBeforeChosen = 0;
		uint64_t m_chosenFailureCount = 0;
		eForms m_chosenForms = eForms::Any;
		bool m_isChosenPending = false;
		bool m_isChosenLasting = false;
	};

	// While one exists, the allocations of its thread are neither counted nor failed: for a test's own bookkeeping
	// (a recorded log line) in the middle of the code it measures. Create and destroy it on one thread.
	class cAllocationPause
	{
	public:
		cAllocationPause();
		~cAllocationPause();
		cAllocationPause(const cAllocationPause&) = delete;
		cAllocationPause& operator=(const cAllocationPause&) = delete;

	private:
		cAllocationCounter* m_pausedCounter;
	};

	// cProcessAllocationCounter: counts the operator new calls of every thread while it exists, for
	// code that spreads over threads (the application loop and the renderer). At most one exists at a
	// time; it may be created on one thread and read on another, and never fails an allocation.
	class cProcessAllocationCounter
	{
	public:
		// Starts counting on every thread; an existing one stops counting.
		cProcessAllocationCounter();
		~cProcessAllocationCounter();
		cProcessAllocationCounter(const cProcessAllocationCounter&) = delete;
		cProcessAllocationCounter& operator=(const cProcessAllocationCounter&) = delete;

		// Calls of any operator new on any thread since the counter started.
		uint64_t GetAllocationCount() const { return m_allocationCount.load(std::memory_order_relaxed); }

		// For the replaced operators: records one allocation.
		static void RecordAllocation();

	private:
		std::atomic<uint64_t> m_allocationCount = 0;
	};
}
