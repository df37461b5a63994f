// FrameRateLimit: the optional cap on the frames the main thread draws, a wait after each
// frame until a frame period has passed since the one before. The wait sleeps most of the
// time and spends only its last moment yielding, so that a frame starts on time without the
// processor turning while it waits.
//
// It measures the system's steady clock (or the source a test gives it), never the application's
// Clock, which a replay replaces with a virtual one. It does not make the loop thread step less often (that thread
// waits for the renderer's hand-off anyway). Main thread only.
#pragma once

#include <cstdint>

namespace brenvik::Application::FrameRateLimit
{
	// Frames per second; 0 turns the cap off (the default), and starts the next period afresh.
	void Set(uint32_t i_framesPerSecond);
	uint32_t Get();
	// With a cap, waits until a period has passed since the last frame's wait ended; a frame
	// that is late by a whole period starts a new cadence instead of being made up for.
	// Without one, returns at once.
	void WaitForNextFrame();

	// The platform half: sleeps for about i_nanoseconds, at most a little longer.
	void SleepAbout(int64_t i_nanoseconds);

	// What the waits read and how they sleep, so that a test paces frames on a clock of its own.
	struct sTimeSource
	{
		int64_t (*readNanoseconds)();
		void (*sleepAbout)(int64_t i_nanoseconds);
		void (*yield)();
	};
	// From now on the waits use i_source (which must outlive its use); null: the steady clock and SleepAbout.
	void SetTimeSource(const sTimeSource* i_source);
}
