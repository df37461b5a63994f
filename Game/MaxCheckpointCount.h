// MaxCheckpointCount: the most checkpoints a course may have, the start's marker included. The
// game's run splits and records hold that many in fixed arrays, so that no step allocates; a
// course reader refuses a course with more. Only a constant: any thread.
#pragma once

#include "Course/CourseFileFormat.h"

#include <cstddef>

namespace brenvik
{
	// The course file's own limits, so that every course it can hold is one a run can keep.
	inline constexpr size_t MaxCheckpointCount = CourseFormat::LargestCheckpointCount;
	// The fewest: the start's marker and one more.
	inline constexpr size_t MinCheckpointCount = CourseFormat::SmallestCheckpointCount;
}
