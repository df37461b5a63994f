// Little-endian reads from the collision system's file bytes, whatever the machine's own order.
// Pure functions; any thread.
#pragma once

#include <bit>
#include <cstdint>

namespace brenvik::Collision
{
	constexpr uint32_t ReadU32LittleEndian(const uint8_t* const i_bytes)
	{
		return static_cast<uint32_t>(i_bytes[0]) | (static_cast<uint32_t>(i_bytes[1]) << 8) |
			(static_cast<uint32_t>(i_bytes[2]) << 16) | (static_cast<uint32_t>(i_bytes[3]) << 24);
	}

	constexpr float ReadF32LittleEndian(const uint8_t* const i_bytes)
	{
		return std::bit_cast<float>(ReadU32LittleEndian(i_bytes));
	}
}
