// The Windows clock: the performance counter and its frequency.
#include "../Clock.h"

#include <Platform/Windows/WindowsApi.h>

namespace brenvik::Clock
{
	namespace
	{
		bool QuerySystemFrequency(uint64_t& o_ticksPerSecond)
		{
			LARGE_INTEGER frequency{};
			if (!QueryPerformanceFrequency(&frequency))
			{
				o_ticksPerSecond = 0;
				return false;
			}
			o_ticksPerSecond = static_cast<uint64_t>(frequency.QuadPart);
			return true;
		}

		uint64_t ReadSystemCounter()
		{
			LARGE_INTEGER now{};
			QueryPerformanceCounter(&now);
			// Ticks from an arbitrary start: only the difference of two reads, divided by the
			// frequency, is a time. 5,000,000 ticks at 10,000,000 per second are half a second.
			return static_cast<uint64_t>(now.QuadPart);
		}

		// Constant-initialised, so it is ready even for code that runs before main.
		constexpr sSource s_systemSource{&QuerySystemFrequency, &ReadSystemCounter};
	}

	const sSource& GetSystemSource()
	{
		return s_systemSource;
	}
}
