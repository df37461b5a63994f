#include "../cPipelineState.h"

#include <epoxy/gl.h>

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
			return GL_ONE;
		}

		void SetCapability(const GLenum i_capability, const bool i_isEnabled)
		{
			if (i_isEnabled)
			{
				glEnable(i_capability);
			}
			else
			{
				glDisable(i_capability);
			}
		}
	}

	void cPipelineState::Bind() const
	{
		SetCapability(GL_BLEND, m_blend.isEnabled);
		glBlendFuncSeparate(ToGl(m_blend.sourceColor), ToGl(m_blend.destinationColor), ToGl(m_blend.sourceAlpha),
			ToGl(m_blend.destinationAlpha));
		glBlendEquation(GL_FUNC_ADD);
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

		// Without the test OpenGL writes no depth either, as Direct3D does.
		SetCapability(GL_DEPTH_TEST, m_depth.isTestEnabled);
		glDepthFunc(m_depth.comparison == eComparison::Less ? GL_LESS : GL_ALWAYS);
		glDepthMask(m_depth.isWriteEnabled ? GL_TRUE : GL_FALSE);
		glDisable(GL_STENCIL_TEST);

		SetCapability(GL_CULL_FACE, m_rasterizer.cullMode == eCullMode::Back);
		glCullFace(GL_BACK);
		glFrontFace(m_rasterizer.isFrontClockwise ? GL_CW : GL_CCW);
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
		glDisable(GL_SCISSOR_TEST);
	}
}
