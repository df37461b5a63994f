/*
 * Supplies the clock's system source from the POSIX monotonic clock, as a pair of functions: one
 * gives the tick rate, fixed at nanoseconds, the other the current count.
 */
#include "../Clock.h"

#include <ctime>

namespace brenvik::Clock
{
	namespace
	{
		constexpr uint64_t NanosecondsPerSecond = 1000000000u;

		bool QuerySystemFrequency(uint64_t& o_ticksPerSecond)
		{
			timespec resolution{};
			// The resolution is not used; the call only shows whether the clock is available.
			if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
			{
				o_ticksPerSecond = 0;
				return false;
			}
			o_ticksPerSecond = NanosecondsPerSecond;
			return true;
		}

		uint64_t ReadSystemCounter()
		{
			timespec now{};
			clock_gettime(CLOCK_MONOTONIC, &now);
			// 2 s and 5 ns give 2000000005 ticks.
			return static_cast<uint64_t>(now.tv_sec) * NanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
		}

		constexpr sSource s_systemSource{&QuerySystemFrequency, &ReadSystemCounter};
	}

	const sSource& GetSystemSource()
	{
		return s_systemSource;
	}
}
