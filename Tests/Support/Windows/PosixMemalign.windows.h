// Forced into the allocation counter in the Windows build: mingw has no posix_memalign, and a
// block from _aligned_malloc could not go back through free() as every block there does. An
// over-aligned block is refused instead; nothing in the engine or its tests asks for one.
#pragma once

#include <cerrno>
#include <cstddef>

inline int posix_memalign(void** const o_block, const std::size_t, const std::size_t)
{
	*o_block = nullptr;
	return ENOMEM;
}
