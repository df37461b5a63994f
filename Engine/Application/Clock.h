// Clock: the performance counter the application loop measures real time with.
//
// Readings are ticks of Clock::s_ticksPerSecond each. The counter comes from a source that a
// test or a deterministic run replaces (a virtual clock); the default source is the system's
// monotonic clock. Any thread may read it; the source is replaced only while no loop runs.
#pragma once

#include <cstdint>

namespace brenvik::Clock
{
	// The counter's frequency, stored once by the framework's start-up.
	extern uint64_t s_ticksPerSecond;

	struct sSource
	{
		// False when the system cannot say; o_ticksPerSecond of 0 means no usable counter.
		bool (*queryFrequency)(uint64_t& o_ticksPerSecond);
		uint64_t (*readCounter)();
	};

	// The system's monotonic clock.
	const sSource& GetSystemSource();
	// Null restores the system's clock. The source must outlive its use.
	void SetSource(const sSource* i_source);
	const sSource& GetSource();

	bool QueryFrequency(uint64_t& o_ticksPerSecond);
	uint64_t ReadCounter();

	// Ticks to seconds: divided in double precision, then narrowed to float.
	float ConvertTicksToSeconds(uint64_t i_tickCount);
}
