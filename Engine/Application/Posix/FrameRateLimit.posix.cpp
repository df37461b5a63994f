#include "../FrameRateLimit.h"

#include <ctime>

namespace brenvik::Application::FrameRateLimit
{
	void SleepAbout(const int64_t i_nanoseconds)
	{
		if (i_nanoseconds <= 0)
		{
			return;
		}
		const timespec duration{
			static_cast<time_t>(i_nanoseconds / 1000000000), static_cast<long>(i_nanoseconds % 1000000000)};
		// A signal that cuts it short only makes the caller look at the clock sooner.
		nanosleep(&duration, nullptr);
	}
}
