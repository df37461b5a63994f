// LevelCycles: how many steps the mover's and the gate's cycles take on rooftops' course. They
// run on whatever the player does, so anything that replays keys against them (the soak) has to
// wait for their phase; a test holds these figures to the files.
#pragma once

#include <cstdint>

namespace brenvik::Testing
{
	// Two 1.5 s waits and two 3 s crossings, each crossing ending on the step after it reached its end.
	inline constexpr uint64_t MoverCycleSteps = 542;
	// Closed 2 s, Opening 1 s, Open 2.5 s, Closing 1 s, each state lasting one step past its time.
	inline constexpr uint64_t GateCycleSteps = 394;
}
