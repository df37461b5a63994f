// LuaLimits: a Lua state for a chunk that comes from a file nobody checked (the user's
// settings, an asset source), bounded in instructions, in memory and in the process's CPU
// time, since one instruction can take long (comparing two long strings). A chunk that reaches
// the instruction or time limit fails with a Lua error naming the limit and the chunk's line;
// memory beyond the limit is refused as Lua's own "not enough memory". Memory comes from
// operator new like the rest of the engine's, so that it runs out where the engine's does.
//
// It opens no library, sets no panic function and runs nothing: the caller does. A state and
// its sBudget are used on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

struct lua_State;

namespace brenvik::LuaLimits
{
	struct sLimits
	{
		int64_t instructions = 0;
		size_t bytes = 0;
		// Of the whole process, counted from Start.
		double processorSeconds = 0.0;
	};

	// What one state has used; must outlive the state, which keeps a pointer to it.
	struct sBudget
	{
		sLimits limits;
		size_t bytesInUse = 0;
		int64_t instructionsRun = 0;
		std::clock_t startClock = 0;
	};

	// A new state whose memory io_budget bounds; null when it cannot be made.
	lua_State* NewState(sBudget& io_budget);
	// Counts instructions and time afresh from now on for every chunk the state runs.
	void Start(lua_State* io_state);
}
