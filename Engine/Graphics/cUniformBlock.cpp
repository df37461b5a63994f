/*
 * Turns a block's kind into a byte size and asks the platform half for a buffer that large,
 * refusing kinds without a size.
 */
#include "cUniformBlock.h"

#include <Platform/Log.h>

namespace brenvik::Renderer
{
	namespace
	{
		// Value 1 is below this bound too, so it passes the first check and fails on the size of 0
		// instead.
		constexpr unsigned FirstInvalidKind = 3;

		size_t GetBlockSize(const eBlockKind i_kind)
		{
			switch (i_kind)
			{
			case eBlockKind::PerFrame: return sizeof(sPerFrameBlock);
			case eBlockKind::PerDraw: return sizeof(sPerDrawBlock);
			}
			return 0;
		}
	}

	cOutcome cUniformBlock::Create()
	{
		const unsigned kindValue = static_cast<unsigned>(m_kind);
		if (kindValue >= FirstInvalidKind)
		{
			Log::WriteError("A constant buffer is being initialized with the invalid type %u", kindValue);
			return Outcomes::Failure;
		}
		const size_t size = GetBlockSize(m_kind);
		if (size == 0)
		{
			Log::WriteError("The size couldn't be calculated for a constant buffer of type %u", kindValue);
			return Outcomes::Failure;
		}
		// The unrounded size is kept; 144 and 64 are multiples of 16, so rounding changes neither.
		m_size = size;
		// Buffers are allocated in whole 16-byte rows.
		return CreateBuffer((size + 15) & ~static_cast<size_t>(15));
	}
}
