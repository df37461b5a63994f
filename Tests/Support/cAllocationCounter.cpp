/*
 * Replaces the global operator new and delete so that each call reports to the calling thread's
 * counters before the heap is touched. Live counters form a linked stack through m_outer, with a
 * thread-local pointer to the innermost; an allocation adds to the whole stack, but only the
 * innermost may make it fail. A separate atomic pointer leads to the process-wide counter, which
 * sees all threads. The recording code must not use operator new itself, or it would call itself
 * without end.
 */
#include "cAllocationCounter.h"

#include <cstdlib>
#include <new>

namespace brenvik::Testing
{
	namespace
	{
		// Constant-initialised, so reading it needs no thread-local set-up, even in the first allocation of a
		// thread.
		thread_local cAllocationCounter* s_innermostCounter = nullptr;
		std::atomic<cProcessAllocationCounter*> s_processCounter = nullptr;
	}

	cProcessAllocationCounter::cProcessAllocationCounter()
	{
		// The release store pairs with the acquire load in RecordAllocation, so a thread that sees
		// the pointer also sees the counter constructed.
		s_processCounter.store(this, std::memory_order_release);
	}

	cProcessAllocationCounter::~cProcessAllocationCounter()
	{
		cProcessAllocationCounter* expected = this;
		// Clears the pointer only if it still names this counter; when a newer one has taken over,
		// destroying the older leaves the newer counting.
		s_processCounter.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
	}

	void cProcessAllocationCounter::RecordAllocation()
	{
		if (cProcessAllocationCounter* const counter = s_processCounter.load(std::memory_order_acquire))
		{
			counter->m_allocationCount.fetch_add(1, std::memory_order_relaxed);
		}
	}

	cAllocationCounter::cAllocationCounter() : m_outer(s_innermostCounter)
	{
		s_innermostCounter = this;
	}

	cAllocationCounter::~cAllocationCounter()
	{
		// Puts back the pointer saved at construction, which is why counters must go innermost
		// first: another order would leave a destroyed counter on the stack.
		s_innermostCounter = m_outer;
	}

	cAllocationPause::cAllocationPause() : m_pausedCounter(s_innermostCounter)
	{
		// An empty stack hides all the thread's counters at once, for deallocations as well as
		// allocations. The process-wide count goes on, as it does not use this stack.
		s_innermostCounter = nullptr;
	}

	cAllocationPause::~cAllocationPause()
	{
		s_innermostCounter = m_pausedCounter;
	}

	void cAllocationCounter::Reset()
	{
		// Only the counts restart; failures already asked for stay in force.
		m_allocationCount = 0;
		m_deallocationCount = 0;
		m_allocatedByteCount = 0;
	}

	void cAllocationCounter::FailAllocation(const uint64_t i_ordinal, const eForms i_forms, const bool i_isLasting)
	{
		m_isChosenPending = i_ordinal > 0;
		// Holds how many matching allocations may still pass: for ordinal 3 it is 2, so two
		// succeed and the third finds 0 and fails.
		m_allocationsBeforeChosen = i_ordinal > 0 ? i_ordinal - 1 : 0;
		m_chosenFailureCount = 0;
		m_chosenForms = i_forms;
		m_isChosenLasting = i_isLasting;
	}

	bool cAllocationCounter::IsChosenAllocation(const bool i_isNothrow)
	{
		// With NothrowOnly a throwing form leaves here before the countdown, so it does not use up
		// a place in the ordinal.
		if (!m_isChosenPending || (m_chosenForms == eForms::NothrowOnly && !i_isNothrow))
		{
			return false;
		}
		if (m_allocationsBeforeChosen > 0)
		{
			--m_allocationsBeforeChosen;
			return false;
		}
		// A lasting choice stays pending with the countdown at 0, so later matching allocations
		// fail too; a single one ends here.
		m_isChosenPending = m_isChosenLasting;
		++m_chosenFailureCount;
		return true;
	}

	bool cAllocationCounter::RecordAllocation(const std::size_t i_size, const bool i_isNothrow)
	{
		cProcessAllocationCounter::RecordAllocation();
		cAllocationCounter* const innermost = s_innermostCounter;
		// Runs before any failure is decided, so a failed allocation and its bytes are counted as
		// well.
		for (cAllocationCounter* counter = innermost; counter != nullptr; counter = counter->m_outer)
		{
			++counter->m_allocationCount;
			counter->m_allocatedByteCount += i_size;
		}
		if (innermost == nullptr)
		{
			return false;
		}
		// Asked before m_failuresLeft, so a chosen failure does not use one up: with
		// FailAllocation(1) and FailNextAllocations(2) both set, the next three allocations fail.
		if (innermost->IsChosenAllocation(i_isNothrow))
		{
			return true;
		}
		if (innermost->m_failuresLeft == 0)
		{
			return false;
		}
		--innermost->m_failuresLeft;
		return true;
	}

	void cAllocationCounter::RecordDeallocation()
	{
		for (cAllocationCounter* counter = s_innermostCounter; counter != nullptr; counter = counter->m_outer)
		{
			++counter->m_deallocationCount;
		}
	}
}

namespace
{
	using brenvik::Testing::cAllocationCounter;

	// malloc(0) may give null, which operator new must not.
	void* AllocateBlock(const std::size_t i_size, const std::size_t i_alignment)
	{
		const std::size_t size = i_size == 0 ? 1 : i_size;
		if (i_alignment <= alignof(std::max_align_t))
		{
			// malloc already aligns for std::max_align_t; only stricter alignments need
			// posix_memalign, whose blocks free also accepts.
			return std::malloc(size);
		}
		void* block = nullptr;
		return posix_memalign(&block, i_alignment, size) == 0 ? block : nullptr;
	}

	// The standard's loop: call the new-handler until the block comes or there is no handler.
	void* AllocateWithHandler(const std::size_t i_size, const std::size_t i_alignment)
	{
		for (;;)
		{
			if (void* const block = AllocateBlock(i_size, i_alignment))
			{
				return block;
			}
			const std::new_handler handler = std::get_new_handler();
			if (handler == nullptr)
			{
				throw std::bad_alloc();
			}
			// The handler may release memory, so that the next turn succeeds, install another
			// handler, or leave the loop by throwing.
			handler();
		}
	}

	void* AllocateOrThrow(const std::size_t i_size, const std::size_t i_alignment)
	{
		// A failure asked for by a counter throws at once, without trying malloc or calling the
		// new-handler.
		if (cAllocationCounter::RecordAllocation(i_size, false))
		{
			throw std::bad_alloc();
		}
		return AllocateWithHandler(i_size, i_alignment);
	}

	void* AllocateOrNull(const std::size_t i_size, const std::size_t i_alignment) noexcept
	{
		if (cAllocationCounter::RecordAllocation(i_size, true))
		{
			return nullptr;
		}
		// Turns the bad_alloc of the loop or of a handler into null, as callers of the nothrow
		// forms expect; any other exception would end the program at noexcept.
		try
		{
			return AllocateWithHandler(i_size, i_alignment);
		}
		catch (const std::bad_alloc&)
		{
			return nullptr;
		}
	}

	void Deallocate(void* const i_block) noexcept
	{
		// Deleting null is legal and frees nothing, so counting it would upset a comparison of
		// allocations with deallocations.
		if (i_block != nullptr)
		{
			cAllocationCounter::RecordDeallocation();
			std::free(i_block);
		}
	}

	constexpr std::size_t DefaultAlignment = alignof(std::max_align_t);
}

// The replaceable global allocation functions, all on malloc and free.
void* operator new(const std::size_t i_size)
{
	return AllocateOrThrow(i_size, DefaultAlignment);
}
void* operator new[](const std::size_t i_size)
{
	return AllocateOrThrow(i_size, DefaultAlignment);
}
void* operator new(const std::size_t i_size, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(i_size, DefaultAlignment);
}
void* operator new[](const std::size_t i_size, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(i_size, DefaultAlignment);
}
void* operator new(const std::size_t i_size, const std::align_val_t i_alignment)
{
	return AllocateOrThrow(i_size, static_cast<std::size_t>(i_alignment));
}
void* operator new[](const std::size_t i_size, const std::align_val_t i_alignment)
{
	return AllocateOrThrow(i_size, static_cast<std::size_t>(i_alignment));
}
void* operator new(const std::size_t i_size, const std::align_val_t i_alignment, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(i_size, static_cast<std::size_t>(i_alignment));
}
void* operator new[](const std::size_t i_size, const std::align_val_t i_alignment, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(i_size, static_cast<std::size_t>(i_alignment));
}

void operator delete(void* const i_block) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block) noexcept
{
	Deallocate(i_block);
}
// The size, like the alignment in the forms below, goes unused: free needs only the pointer,
// however the block was allocated.
void operator delete(void* const i_block, std::size_t) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block, std::size_t) noexcept
{
	Deallocate(i_block);
}
void operator delete(void* const i_block, const std::nothrow_t&) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block, const std::nothrow_t&) noexcept
{
	Deallocate(i_block);
}
void operator delete(void* const i_block, std::align_val_t) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block, std::align_val_t) noexcept
{
	Deallocate(i_block);
}
void operator delete(void* const i_block, std::size_t, std::align_val_t) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block, std::size_t, std::align_val_t) noexcept
{
	Deallocate(i_block);
}
void operator delete(void* const i_block, std::align_val_t, const std::nothrow_t&) noexcept
{
	Deallocate(i_block);
}
void operator delete[](void* const i_block, std::align_val_t, const std::nothrow_t&) noexcept
{
	Deallocate(i_block);
}
