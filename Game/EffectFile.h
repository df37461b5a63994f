// EffectFile: the game's effects, each a fragment shader of data/shaders/fragment/ with the
// standard vertex shader. Main thread, while the loop is not running.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cEffect;

	namespace EffectFile
	{
		// The effect of data/shaders/fragment/<i_shaderName>.shader with render states i_bits.
		cOutcome Load(const char* i_shaderName, uint8_t i_bits, cEffect*& o_effect);
	}
}
