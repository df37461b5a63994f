#include "FrameRateLimit.h"

#include <chrono>
#include <thread>

namespace brenvik::Application::FrameRateLimit
{
	namespace
	{
		using tClock = std::chrono::steady_clock;

		// More than the system's sleep overshoots by: this much is left to yielding.
		constexpr std::chrono::nanoseconds YieldingPart = std::chrono::microseconds(1500);

		uint32_t s_framesPerSecond = 0;
		std::chrono::nanoseconds s_period{0};
		tClock::time_point s_lastFrame{};
		bool s_hasLastFrame = false;

		void WaitUntil(const tClock::time_point i_deadline)
		{
			for (tClock::time_point now = tClock::now(); now < i_deadline; now = tClock::now())
			{
				const std::chrono::nanoseconds left = i_deadline - now;
				if (left > YieldingPart)
				{
					SleepAbout((left - YieldingPart).count());
				}
				else
				{
					std::this_thread::yield();
				}
			}
		}
	}

	void Set(const uint32_t i_framesPerSecond)
	{
		s_framesPerSecond = i_framesPerSecond;
		s_period = i_framesPerSecond == 0 ? std::chrono::nanoseconds{0}
										  : std::chrono::nanoseconds{std::chrono::seconds{1}} / i_framesPerSecond;
		s_hasLastFrame = false;
	}

	uint32_t Get()
	{
		return s_framesPerSecond;
	}

	void WaitForNextFrame()
	{
		if (s_framesPerSecond == 0)
		{
			return;
		}
		const tClock::time_point now = tClock::now();
		const tClock::time_point deadline = s_lastFrame + s_period;
		if (!s_hasLastFrame || now - deadline >= s_period)
		{
			s_lastFrame = now;
			s_hasLastFrame = true;
			return;
		}
		WaitUntil(deadline);
		// The deadline, not the moment the wait ended: small lateness does not add up.
		s_lastFrame = deadline;
	}
}
