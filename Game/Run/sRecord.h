// sRecord: the best run on record and what is kept with it between sessions: its time, its time
// at each checkpoint, where the player was at each of its steps (the ghost), the count of
// finished runs, the date of the best and whether the ghost is shown. Only data: RecordsFile
// reads and writes it, cParvelle keeps it. The thread that owns a copy alone touches it.
#pragma once

#include "sRunSplits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brenvik
{
	// A split for each checkpoint but the start's marker (0).
	inline constexpr size_t MaxSplitCount = MaxCheckpointCount - 1;
	// Ten minutes of steps at 60 a second; a longer best run's ghost stops where its trace ends.
	inline constexpr size_t LargestTraceCount = 10 * 60 * 60;

	struct sTracePoint
	{
		float x = 0.0f;
		float y = 0.0f;
	};

	struct sRecord
	{
		// Seconds of the best run; only meaningful with a record.
		float bestTime = 0.0f;
		// The best run's time at each checkpoint after the start's, below 0 for one it did not touch; the first
		// splitCount count, as many as its course has checkpoints after the start's.
		std::array<float, MaxSplitCount> splits = UnreachedTimes<MaxSplitCount>();
		uint32_t splitCount = 0;
		// Every run that reached the goal, in every session that kept records.
		uint32_t finishedRunCount = 0;
		// The day of the best as YYYY-MM-DD.
		char date[11] = {};
		bool isGhostShown = true;
		// The file name of the best run's replay in the records folder, named by its contents; empty for none.
		char replay[32] = {};
		// The player's place after each step of the best run from its first run or jump key.
		std::vector<sTracePoint> trace;
	};
}
