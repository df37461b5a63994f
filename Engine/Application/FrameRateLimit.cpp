/*
 * Paces frames against a deadline, which is the moment the previous frame was booked for plus one
 * period. WaitForNextFrame works out that deadline, and WaitUntil sleeps and then yields until the
 * clock reaches it. All time passes through s_source, so a replaced source governs both the
 * reading and the waiting. Set and SetTimeSource forget the last frame, because a moment from
 * another rate or clock gives no usable deadline.
 */
#include "FrameRateLimit.h"

#include <chrono>
#include <thread>

namespace brenvik::Application::FrameRateLimit
{
	namespace
	{
		// More than the system's sleep overshoots by: this much is left to yielding.
		constexpr int64_t YieldingPart = 1'500'000;

		int64_t ReadSteadyNanoseconds()
		{
			return std::chrono::duration_cast<std::chrono::nanoseconds>(
				std::chrono::steady_clock::now().time_since_epoch())
				.count();
		}

		void Yield()
		{
			std::this_thread::yield();
		}

		constexpr sTimeSource SystemSource{&ReadSteadyNanoseconds, &SleepAbout, &Yield};
		const sTimeSource* s_source = &SystemSource;

		uint32_t s_framesPerSecond = 0;
		int64_t s_period = 0;
		int64_t s_lastFrame = 0;
		bool s_hasLastFrame = false;

		void WaitUntil(const int64_t i_deadline)
		{
			for (int64_t now = s_source->readNanoseconds(); now < i_deadline; now = s_source->readNanoseconds())
			{
				const int64_t left = i_deadline - now;
				if (left > YieldingPart)
				{
					s_source->sleepAbout(left - YieldingPart);
				}
				else
				{
					s_source->yield();
				}
			}
		}
	}

	void Set(const uint32_t i_framesPerSecond)
	{
		s_framesPerSecond = i_framesPerSecond;
		// Whole nanoseconds, rounded down: 60 frames per second gives 16'666'666. The zero case
		// also avoids dividing by zero.
		s_period = i_framesPerSecond == 0 ? 0 : 1'000'000'000 / static_cast<int64_t>(i_framesPerSecond);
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
		const int64_t now = s_source->readNanoseconds();
		const int64_t deadline = s_lastFrame + s_period;
		// With a 10 ms period and the last frame at 100, the deadline is 110. Arriving at 115
		// returns without waiting but books 110, so the next deadline is 120; arriving at 120 or
		// later books the arrival itself.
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

	void SetTimeSource(const sTimeSource* const i_source)
	{
		s_source = i_source ? i_source : &SystemSource;
		s_hasLastFrame = false;
	}
}
