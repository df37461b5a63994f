#include "LuaLimits.h"

#include <lua.hpp>

#include <cstring>
#include <new>

namespace
{
	using namespace brenvik;

	// The hook runs after every so many instructions: often enough that a chunk of slow
	// instructions overruns its time by a small part of it, rarely enough to cost nothing.
	constexpr int InstructionsPerCheck = 100;

	// A block that shrinks stays where it is, which cannot fail.
	void* Reallocate(void* const io_block, const size_t i_oldSize, const size_t i_newSize)
	{
		if (i_newSize == 0)
		{
			::operator delete(io_block);
			return nullptr;
		}
		if (io_block != nullptr && i_newSize <= i_oldSize)
		{
			return io_block;
		}
		void* const block = ::operator new(i_newSize, std::nothrow);
		if (block != nullptr && io_block != nullptr)
		{
			std::memcpy(block, io_block, i_oldSize);
			::operator delete(io_block);
		}
		return block;
	}

	// Only growth is refused: Lua relies on shrinking and freeing never failing.
	void* AllocateWithinLimit(
		void* const io_budget, void* const io_block, const size_t i_oldSize, const size_t i_newSize)
	{
		auto& budget = *static_cast<LuaLimits::sBudget*>(io_budget);
		// Without a block Lua passes the object's type in the old size.
		const size_t oldSize = io_block != nullptr ? i_oldSize : 0;
		if (i_newSize > oldSize && i_newSize - oldSize > budget.limits.bytes - budget.bytesInUse)
		{
			return nullptr;
		}
		void* const block = Reallocate(io_block, i_oldSize, i_newSize);
		if (block != nullptr || i_newSize == 0)
		{
			budget.bytesInUse = budget.bytesInUse - oldSize + i_newSize;
		}
		return block;
	}

	// Raises the text on top of the stack as the chunk's error. Level 0 is the running chunk, so
	// the message names its line as Lua's own errors do.
	void StopChunk(lua_State* const io_state)
	{
		luaL_where(io_state, 0);
		lua_insert(io_state, -2);
		lua_concat(io_state, 2);
		lua_error(io_state);
	}

	void CheckLimits(lua_State* const io_state, lua_Debug*)
	{
		void* budgetPointer = nullptr;
		lua_getallocf(io_state, &budgetPointer);
		auto& budget = *static_cast<LuaLimits::sBudget*>(budgetPointer);
		budget.instructionsRun += InstructionsPerCheck;
		if (budget.instructionsRun >= budget.limits.instructions)
		{
			lua_pushfstring(io_state, "the chunk ran for more than %I instructions",
				static_cast<lua_Integer>(budget.limits.instructions));
			StopChunk(io_state);
			return;
		}
		const double seconds = static_cast<double>(std::clock() - budget.startClock) / CLOCKS_PER_SEC;
		if (seconds > budget.limits.processorSeconds)
		{
			lua_pushfstring(io_state, "the chunk ran for more than %f s of processor time",
				static_cast<lua_Number>(budget.limits.processorSeconds));
			StopChunk(io_state);
		}
	}
}

namespace brenvik::LuaLimits
{
	lua_State* NewState(sBudget& io_budget)
	{
		io_budget.bytesInUse = 0;
		io_budget.instructionsRun = 0;
		return lua_newstate(&AllocateWithinLimit, &io_budget);
	}

	void Start(lua_State* const io_state)
	{
		void* budgetPointer = nullptr;
		lua_getallocf(io_state, &budgetPointer);
		auto& budget = *static_cast<sBudget*>(budgetPointer);
		budget.instructionsRun = 0;
		budget.startClock = std::clock();
		lua_sethook(io_state, &CheckLimits, LUA_MASKCOUNT, InstructionsPerCheck);
	}
}
