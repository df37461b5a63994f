/*
 * Turns a pipeline state's blend, depth and rasterizer settings into OpenGL state through the
 * BoundState setters. Bind sets every group on each call, so nothing carries over from the state
 * bound before.
 */
#include "../cPipelineState.h"

#include "BoundState.gl.h"

namespace brenvik
{
	namespace
	{
		GLenum ToGl(const cPipelineState::eBlendFactor i_factor)
		{
			switch (i_factor)
			{
			case cPipelineState::eBlendFactor::Zero: return GL_ZERO;
			case cPipelineState::eBlendFactor::One: return GL_ONE;
			case cPipelineState::eBlendFactor::SourceAlpha: return GL_SRC_ALPHA;
			case cPipelineState::eBlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
			}
			// Reached only by a value outside the enumerators.
			return GL_ONE;
		}

		GLenum ToGl(const cPipelineState::eComparison i_comparison)
		{
			switch (i_comparison)
			{
			case cPipelineState::eComparison::Less: return GL_LESS;
			case cPipelineState::eComparison::Greater: return GL_GREATER;
			case cPipelineState::eComparison::Always: return GL_ALWAYS;
			}
			return GL_ALWAYS;
		}

	}

	void cPipelineState::Bind() const
	{
		OpenGL::SetFixedDrawState();
		OpenGL::SetCapability(GL_BLEND, m_blend.isEnabled);
		// Colour and alpha have their own factors: with SourceAlpha and InverseSourceAlpha, a
		// source alpha of 0.25 weighs source by 0.25 and destination by 0.75.
		OpenGL::SetBlendFunctions(ToGl(m_blend.sourceColor), ToGl(m_blend.destinationColor), ToGl(m_blend.sourceAlpha),
			ToGl(m_blend.destinationAlpha));
		// Without the test OpenGL writes no depth either, as Direct3D does.
		OpenGL::SetCapability(GL_DEPTH_TEST, m_depth.isTestEnabled);
		OpenGL::SetDepthFunction(ToGl(m_depth.comparison));
		// Clears obey this mask too, which is why ClearTargets turns it on again.
		OpenGL::SetDepthMask(m_depth.isWriteEnabled);
		// Any mode other than Back draws both sides.
		OpenGL::SetCapability(GL_CULL_FACE, m_rasterizer.cullMode == eCullMode::Back);
		OpenGL::SetFrontFace(m_rasterizer.isFrontClockwise ? GL_CW : GL_CCW);
	}
}
