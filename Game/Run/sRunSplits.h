// sRunSplits: the times of one run at its checkpoints and at the goal, as the log wrote them
// (the run timer's seconds). The game keeps the current run's and the best finished run's; the
// screen shows the difference at each checkpoint. Loop thread, as the rest of the game's state.
#pragma once

#include "MaxCheckpointCount.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace brenvik
{
	// tCount times of checkpoints not reached: negative.
	template <size_t tCount> constexpr std::array<float, tCount> UnreachedTimes()
	{
		std::array<float, tCount> times{};
		times.fill(-1.0f);
		return times;
	}

	struct sRunSplits
	{
		// The course's checkpoints, the start's marker included; 0 before a course is known.
		uint32_t checkpointCount = 0;
		// The run's time at each checkpoint reached; negative where it was not reached. Checkpoint 0 is the start.
		std::array<float, MaxCheckpointCount> checkpointTimes = UnreachedTimes<MaxCheckpointCount>();
		// The run's time at the goal, once it has reached it.
		float goalTime = 0.0f;
		bool isFinished = false;

		// A run not yet under way on a course of i_checkpointCount checkpoints (at most MaxCheckpointCount).
		static sRunSplits ForCourse(const size_t i_checkpointCount)
		{
			sRunSplits splits;
			splits.checkpointCount = static_cast<uint32_t>(i_checkpointCount);
			return splits;
		}
		// Back to a run not yet under way, on the same course.
		void Reset() { *this = ForCourse(checkpointCount); }

		bool IsFinished() const { return isFinished; }
		bool HasCheckpoint(const size_t i_index) const
		{
			return i_index < checkpointCount && checkpointTimes[i_index] >= 0.0f;
		}
	};
}
