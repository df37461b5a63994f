// Sleep() keeps to the system's timer tick (15.6 ms unless some program asked for less), which
// overshoots a frame's wait by most of a frame; a high-resolution waitable timer does not.
#include "../FrameRateLimit.h"

#include <Platform/Windows/WindowsApi.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace brenvik::Application::FrameRateLimit
{
	namespace
	{
		constexpr int64_t NanosecondsPerTimerUnit = 100;
		constexpr int64_t NanosecondsPerTick = 15625000;

		// Made on the first wait; null where the system has no high-resolution timer. Main thread only.
		HANDLE s_timer = nullptr;
		bool s_hasTriedTimer = false;

		HANDLE GetTimer()
		{
			if (!s_hasTriedTimer)
			{
				s_hasTriedTimer = true;
				s_timer = CreateWaitableTimerExW(
					nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_MODIFY_STATE | SYNCHRONIZE);
			}
			return s_timer;
		}
	}

	void SleepAbout(const int64_t i_nanoseconds)
	{
		if (i_nanoseconds <= 0)
		{
			return;
		}
		if (const HANDLE timer = GetTimer())
		{
			// Negative: relative to now.
			LARGE_INTEGER due{};
			due.QuadPart = -(i_nanoseconds / NanosecondsPerTimerUnit);
			if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
			{
				WaitForSingleObject(timer, INFINITE);
				return;
			}
		}
		// Only whole ticks can be slept without overshooting; the rest is the caller's yielding.
		if (i_nanoseconds > NanosecondsPerTick)
		{
			Sleep(static_cast<DWORD>((i_nanoseconds - NanosecondsPerTick) / 1000000));
		}
	}
}
