#include "cPipelineState.h"

namespace brenvik
{
	namespace
	{
		cPipelineState::sBlendSettings MakeBlend(const bool i_isBlending)
		{
			using eFactor = cPipelineState::eBlendFactor;
			if (!i_isBlending)
			{
				return {false, eFactor::One, eFactor::Zero, eFactor::One, eFactor::Zero};
			}
			return {true, eFactor::SourceAlpha, eFactor::InverseSourceAlpha, eFactor::One, eFactor::InverseSourceAlpha};
		}

		cPipelineState::eComparison ChooseComparison(const uint8_t i_bits)
		{
			using eComparison = cPipelineState::eComparison;
			if ((i_bits & StateBits::DepthTest) == 0)
			{
				return eComparison::Always;
			}
			return (i_bits & StateBits::DepthBehind) != 0 ? eComparison::Greater : eComparison::Less;
		}
	}

	// The graphics interface keeps nothing here: the settings are applied at each Bind, so
	// there is nothing to create and nothing that can fail.
	cOutcome cPipelineState::Create(const uint8_t i_bits)
	{
		m_bits = i_bits;
		m_blend = MakeBlend((i_bits & StateBits::Blending) != 0);
		m_depth = {
			(i_bits & StateBits::DepthTest) != 0, ChooseComparison(i_bits), (i_bits & StateBits::DepthWrite) != 0};
		m_rasterizer = {(i_bits & StateBits::NoCulling) != 0 ? eCullMode::None : eCullMode::Back, true};
		return Outcomes::Success;
	}
}
