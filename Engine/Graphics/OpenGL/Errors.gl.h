// OpenGL error flags as result codes: a call's failure is the flag glGetError reports after it.
// The flags pile up in the context, so a check first discards what earlier calls left behind.
// Main thread only, with the renderer's context current.
#pragma once

#include <epoxy/gl.h>

namespace brenvik::OpenGL
{
	// Clears every pending error flag, so the next TakeError blames only the calls made after it.
	void DiscardErrors();
	// The first pending error flag (GL_NO_ERROR when none), with every other flag cleared.
	GLenum TakeError();
}
