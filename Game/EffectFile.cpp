/*
 * Builds an effect by pairing the one standard vertex shader with the fragment shader named by the
 * caller, and returns the load's outcome unchanged.
 */
#include "EffectFile.h"

#include <Graphics/cEffect.h>

#include <string>

namespace brenvik
{
	cOutcome EffectFile::Load(const char* const i_shaderName, const uint8_t i_bits, cEffect*& o_effect)
	{
		const std::string fragmentPath = std::string("data/shaders/fragment/") + i_shaderName + ".shader";
		const cEffect::sDescription description{"data/shaders/vertex/standard.shader", fragmentPath.c_str(), i_bits};
		return cEffect::Load(description, o_effect);
	}
}
