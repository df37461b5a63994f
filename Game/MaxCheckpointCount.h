// MaxCheckpointCount: the most checkpoints a course may have, the start's marker included. The
// game's run splits and records hold that many in fixed arrays, so that no step allocates; a
// course reader refuses a course with more. Only a constant: any thread.
#pragma once

#include <cstddef>

namespace brenvik
{
	inline constexpr size_t MaxCheckpointCount = 16;
	// The fewest: the start's marker and one more.
	inline constexpr size_t MinCheckpointCount = 2;
}
