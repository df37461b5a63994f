// sRunSplits: the times of one run at its checkpoints and at the goal, as the log wrote them
// (the run timer's seconds). The game keeps the current run's and the best finished run's; the
// screen shows the difference at each checkpoint. Loop thread, as the rest of the game's state.
#pragma once

#include <cstddef>

namespace brenvik
{
	struct sRunSplits
	{
		static constexpr size_t CheckpointCount = 4;

		// The run's time at each checkpoint reached; negative where it was not reached. Checkpoint 0 is the start.
		float checkpointTimes[CheckpointCount] = {-1.0f, -1.0f, -1.0f, -1.0f};
		// The run's time at the goal, once it has reached it.
		float goalTime = 0.0f;
		bool isFinished = false;

		bool IsFinished() const { return isFinished; }
		bool HasCheckpoint(const size_t i_index) const
		{
			return i_index < CheckpointCount && checkpointTimes[i_index] >= 0.0f;
		}
	};
}
