/*
 * Sends each counter call to one atomically held source, falling back to the system's clock while
 * that pointer is null.
 */
#include "Clock.h"

#include <atomic>

namespace brenvik::Clock
{
	uint64_t s_ticksPerSecond = 0;

	namespace
	{
		std::atomic<const sSource*> s_source = nullptr;
	}

	void SetSource(const sSource* const i_source)
	{
		s_source.store(i_source);
	}

	const sSource& GetSource()
	{
		const sSource* const source = s_source.load();
		return source ? *source : GetSystemSource();
	}

	bool QueryFrequency(uint64_t& o_ticksPerSecond)
	{
		return GetSource().queryFrequency(o_ticksPerSecond);
	}

	uint64_t ReadCounter()
	{
		return GetSource().readCounter();
	}

	float ConvertTicksToSeconds(const uint64_t i_tickCount)
	{
		// s_ticksPerSecond starts at 0, so a conversion made before start-up has stored it gives
		// no finite result.
		return static_cast<float>(static_cast<double>(i_tickCount) / static_cast<double>(s_ticksPerSecond));
	}
}
