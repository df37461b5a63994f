// What the OpenGL half of the renderer tells the other OpenGL halves (shaders, effects) about
// the context it made. Main thread only, after Renderer::Start.
#pragma once

namespace brenvik::OpenGL
{
	// True when the context clips depth to 0..1 as the projection produces it (glClipControl);
	// false means the vertex shaders must remap depth to OpenGL's -1..1 themselves.
	bool IsDepthRangeZeroToOne();
}
