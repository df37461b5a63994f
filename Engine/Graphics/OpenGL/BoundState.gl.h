// The OpenGL state a draw sets, remembered so that a call repeating what is already bound is
// not made again: pairs of one frame often share an effect's states, and each call costs the
// driver validation on the main thread. The image is the same; only repeated calls go.
//
// It only skips while the renderer draws a frame (between StartTracking and StopTracking), and
// it knows only what went through it since: outside a frame, and after an object that may be
// bound is deleted, every call is real. Main thread only, with the renderer's context current.
#pragma once

#include <epoxy/gl.h>

namespace brenvik::OpenGL
{
	// From now until StopTracking a call that repeats the state set through it is skipped.
	void StartTracking();
	// Every call reaches OpenGL again.
	void StopTracking();
	// The next call of each kind reaches OpenGL, whatever was set before.
	void ForgetBoundState();

	void UseProgram(GLuint i_program);
	void BindVertexArray(GLuint i_vertexArray);
	// GL_BLEND, GL_DEPTH_TEST or GL_CULL_FACE on or off.
	void SetCapability(GLenum i_capability, bool i_isEnabled);
	void SetBlendFunctions(
		GLenum i_sourceColor, GLenum i_destinationColor, GLenum i_sourceAlpha, GLenum i_destinationAlpha);
	void SetDepthFunction(GLenum i_function);
	void SetDepthMask(bool i_isWriteEnabled);
	void SetFrontFace(GLenum i_winding);
	// What every effect sets the same: additive blending, all colour channels written, no stencil
	// or scissor test, back faces culled when culling is on, filled polygons.
	void SetFixedDrawState();
}
