/*
 * Draws line segments with one effect, one vertex format and one platform vertex buffer, and stays
 * silent until all three exist. Starting first tears down whatever an earlier start left, then
 * makes the three in order; if the format or the buffer fails, Stop gives back what was already
 * made. Drawing binds the effect, then hands the vertices to the platform half.
 */
#include "DebugLines.h"

#include "cEffect.h"
#include "cInputLayout.h"
#include "cPipelineState.h"
#include "DebugLinesPlatform.h"

namespace brenvik::Renderer
{
	namespace
	{
		// Seen through everything, whichever way round.
		constexpr uint8_t DebugLineStateBits = StateBits::NoCulling;

		cEffect* s_effect = nullptr;
		cInputLayout* s_format = nullptr;
		bool s_isStarted = false;
	}

	cOutcome StartDebugLines(const sDebugLinesDescription& i_description)
	{
		DebugLines::Stop();
		const cEffect::sDescription effect{
			i_description.vertexShaderPath, i_description.fragmentShaderPath, DebugLineStateBits};
		if (const cOutcome outcome = cEffect::Load(effect, s_effect); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = cInputLayout::Load(s_format); !outcome)
		{
			DebugLines::Stop();
			return outcome;
		}
		if (const cOutcome outcome = DebugLinesPlatform::CreateObjects(*s_format, MaxDebugLineVertexCount); !outcome)
		{
			DebugLines::Stop();
			return outcome;
		}
		s_isStarted = true;
		return Outcomes::Success;
	}

	void StopDebugLines()
	{
		DebugLines::Stop();
	}

	bool AreDebugLinesStarted()
	{
		return s_isStarted;
	}

	void DebugLines::Draw(const sDebugLines& i_lines)
	{
		if (!s_isStarted || i_lines.vertexCount == 0)
		{
			return;
		}
		s_effect->Bind();
		DebugLinesPlatform::Draw(*s_format, i_lines.vertices, i_lines.vertexCount);
	}

	void DebugLines::Stop()
	{
		s_isStarted = false;
		DebugLinesPlatform::ReleaseObjects();
		if (s_format)
		{
			// The effect and the format are reference counted, so only the reference held here is
			// given back; the null makes a repeated stop harmless.
			s_format->DecrementReferenceCount();
			s_format = nullptr;
		}
		if (s_effect)
		{
			s_effect->DecrementReferenceCount();
			s_effect = nullptr;
		}
	}
}
