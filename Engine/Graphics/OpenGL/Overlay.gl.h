// The OpenGL objects of the overlay, for the suites that look at what it uploaded. Main thread
// only, with the renderer's context current.
#pragma once

#include <epoxy/gl.h>

namespace brenvik::OpenGL
{
	// The glyph atlas as an 8-bit single-channel texture; 0 while the overlay is not started.
	GLuint GetOverlayAtlasTexture();
}
