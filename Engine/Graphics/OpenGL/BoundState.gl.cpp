/*
 * Remembers the last value sent to OpenGL for each kind of draw state and drops a call that would
 * send it again. Each cached setter asks its entry in s_bound through Change and calls OpenGL only
 * when the answer is true. Without tracking that answer is true every time. State changed by
 * direct OpenGL calls goes unnoticed here until s_bound is emptied.
 */
#include "BoundState.gl.h"

#include <cstdint>

namespace brenvik::OpenGL
{
	namespace
	{
		bool s_isTracking = false;

		// A value the cache holds, valid only while isKnown.
		template <typename tValue> struct sKnown
		{
			tValue value{};
			bool isKnown = false;

			// True when i_value must be sent; it is remembered either way.
			bool Change(const tValue& i_value)
			{
				// isKnown matters after a reset: value is then 0, yet a first request for program
				// 0 must still be sent.
				if (s_isTracking && isKnown && value == i_value)
				{
					return false;
				}
				value = i_value;
				isKnown = true;
				return true;
			}
		};

		struct sBlendFunctions
		{
			GLenum sourceColor, destinationColor, sourceAlpha, destinationAlpha;
			bool operator==(const sBlendFunctions&) const = default;
		};

		// These index s_bound.capabilities, so a new one goes before CapabilityCount and needs a
		// case in FindCapability.
		enum eCapability : uint8_t
		{
			Blend,
			DepthTest,
			CullFace,
			CapabilityCount,
		};

		struct sBoundState
		{
			sKnown<GLuint> program;
			sKnown<GLuint> vertexArray;
			sKnown<bool> capabilities[CapabilityCount];
			sKnown<sBlendFunctions> blendFunctions;
			sKnown<GLenum> depthFunction;
			sKnown<bool> depthMask;
			sKnown<GLenum> frontFace;
			bool isFixedStateSet = false;
		} s_bound;

		// Null for a capability that isn't cached; SetCapability then sends every call for it.
		sKnown<bool>* FindCapability(const GLenum i_capability)
		{
			switch (i_capability)
			{
			case GL_BLEND: return &s_bound.capabilities[Blend];
			case GL_DEPTH_TEST: return &s_bound.capabilities[DepthTest];
			case GL_CULL_FACE: return &s_bound.capabilities[CullFace];
			}
			return nullptr;
		}
	}

	void StartTracking()
	{
		// Values remembered while tracking was off may be stale by now, so the frame starts
		// knowing nothing.
		s_bound = {};
		s_isTracking = true;
	}

	void StopTracking()
	{
		s_bound = {};
		s_isTracking = false;
	}

	void ForgetBoundState()
	{
		s_bound = {};
	}

	void UseProgram(const GLuint i_program)
	{
		if (s_bound.program.Change(i_program))
		{
			glUseProgram(i_program);
		}
	}

	void BindVertexArray(const GLuint i_vertexArray)
	{
		if (s_bound.vertexArray.Change(i_vertexArray))
		{
			glBindVertexArray(i_vertexArray);
		}
	}

	void SetCapability(const GLenum i_capability, const bool i_isEnabled)
	{
		sKnown<bool>* const known = FindCapability(i_capability);
		if (known != nullptr && !known->Change(i_isEnabled))
		{
			return;
		}
		if (i_isEnabled)
		{
			glEnable(i_capability);
		}
		else
		{
			glDisable(i_capability);
		}
	}

	void SetBlendFunctions(const GLenum i_sourceColor, const GLenum i_destinationColor, const GLenum i_sourceAlpha,
		const GLenum i_destinationAlpha)
	{
		// The four factors are compared as one value: if a single one differs, all four are sent.
		if (s_bound.blendFunctions.Change({i_sourceColor, i_destinationColor, i_sourceAlpha, i_destinationAlpha}))
		{
			glBlendFuncSeparate(i_sourceColor, i_destinationColor, i_sourceAlpha, i_destinationAlpha);
		}
	}

	void SetDepthFunction(const GLenum i_function)
	{
		if (s_bound.depthFunction.Change(i_function))
		{
			glDepthFunc(i_function);
		}
	}

	void SetDepthMask(const bool i_isWriteEnabled)
	{
		if (s_bound.depthMask.Change(i_isWriteEnabled))
		{
			glDepthMask(i_isWriteEnabled ? GL_TRUE : GL_FALSE);
		}
	}

	void SetFrontFace(const GLenum i_winding)
	{
		if (s_bound.frontFace.Change(i_winding))
		{
			glFrontFace(i_winding);
		}
	}

	void SetFixedDrawState()
	{
		// One flag covers the six calls below because their values never vary. Code that changes
		// one of these states directly while tracking must call ForgetBoundState, or later draws
		// keep the changed value.
		if (s_isTracking && s_bound.isFixedStateSet)
		{
			return;
		}
		glBlendEquation(GL_FUNC_ADD);
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glDisable(GL_STENCIL_TEST);
		glCullFace(GL_BACK);
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
		glDisable(GL_SCISSOR_TEST);
		s_bound.isFixedStateSet = true;
	}
}
