// WalkAllocationFailures: runs one load again and again with its 1st, 2nd, 3rd ... allocation
// failing, until a run gets through every allocation it makes, so that each allocation site a
// load reaches is shown to fail cleanly. It does not judge the runs: the caller's check does.
// Call it on the test's main thread; it counts and fails that thread's allocations only.
#pragma once

#include "cAllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brenvik::Testing
{
	// The most runs a walk makes before it gives up on the load ever getting through.
	constexpr uint64_t MaximumAllocationWalk = 10000;

	struct sAllocationWalk
	{
		cAllocationCounter::eForms forms = cAllocationCounter::eForms::Any;
		// Every allocation from the chosen one on fails, not just that one: for code that tries again after a
		// failure (Lua collects garbage and retries), which a single failure would never stop.
		bool isLasting = false;
	};

	// One run of a walk, as the check sees it.
	struct sAllocationRun
	{
		// The allocation that was to fail, from 1.
		uint64_t ordinal;
		// Whether the load reached it.
		bool didFail;
		// Blocks of operator new the run allocated and did not free: 0 unless it leaked (or filled a cache).
		int64_t blocksLeft;
	};

	// i_attempt() makes the load and gives back whatever it got; i_check(const sAllocationRun&) then judges it,
	// outside the counter. Returns the number of runs in which an allocation failed.
	template <typename tAttempt, typename tCheck>
	uint64_t WalkAllocationFailures(tAttempt&& i_attempt, tCheck&& i_check, const sAllocationWalk& i_walk = {})
	{
		for (uint64_t ordinal = 1; ordinal <= MaximumAllocationWalk; ++ordinal)
		{
			sAllocationRun run{ordinal, false, 0};
			{
				cAllocationCounter counter;
				counter.FailAllocation(ordinal, i_walk.forms, i_walk.isLasting);
				i_attempt();
				const uint64_t failureCount = counter.GetChosenFailureCount();
				run.didFail = failureCount > 0;
				// A failed allocation counts as a call but has no block.
				run.blocksLeft = static_cast<int64_t>(counter.GetAllocationCount() - failureCount) -
					static_cast<int64_t>(counter.GetDeallocationCount());
			}
			SCOPED_TRACE(testing::Message() << "allocation " << ordinal << " failing");
			i_check(run);
			if (!run.didFail || testing::Test::HasFatalFailure())
			{
				return ordinal - 1;
			}
		}
		ADD_FAILURE() << "the load never got through its allocations";
		return MaximumAllocationWalk;
	}
}
