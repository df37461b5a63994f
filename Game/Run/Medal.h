// Medal: which of a course's three medals a run's time wins, compared as the log and the HUD show
// the times (in hundredths, as %.2f rounds them), so that a run the screen shows at the gold time
// wins gold. It knows nothing of how a medal is shown. Pure functions: any thread.
#pragma once

#include "Course/CourseFileFormat.h"

#include <cstdint>

namespace brenvik
{
	enum class eMedal : uint8_t
	{
		Gold,
		Silver,
		Bronze,
		None,
	};
}

namespace brenvik::Medal
{
	// The best medal whose time is at least i_seconds: the one a run that ends now wins, or None past bronze.
	eMedal Win(const CourseFormat::sHeader& i_course, float i_seconds);
	// The medal's time on i_course; None has none and gives 0.
	float GetTime(const CourseFormat::sHeader& i_course, eMedal i_medal);
}
