/*
 * Tries the medals from gold down, so the first one whose time the run meets is the best it wins.
 */
#include "Medal.h"

#include "RunTimeText.h"

#include <initializer_list>

namespace brenvik::Medal
{
	eMedal Win(const CourseFormat::sHeader& i_course, const float i_seconds)
	{
		const int64_t time = RunTimeText::ToLoggedHundredths(i_seconds);
		for (const eMedal medal : {eMedal::Gold, eMedal::Silver, eMedal::Bronze})
		{
			// Both sides are rounded first: 30.004 s meets a gold of 30 s (3000 against 3000),
			// 30.006 s does not (3001).
			if (time <= RunTimeText::ToLoggedHundredths(GetTime(i_course, medal)))
			{
				return medal;
			}
		}
		return eMedal::None;
	}

	float GetTime(const CourseFormat::sHeader& i_course, const eMedal i_medal)
	{
		switch (i_medal)
		{
		case eMedal::Gold: return i_course.gold;
		case eMedal::Silver: return i_course.silver;
		case eMedal::Bronze: return i_course.bronze;
		case eMedal::None: break;
		}
		return 0.0f;
	}
}
