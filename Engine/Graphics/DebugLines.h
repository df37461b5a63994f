// Renderer's debug lines: after the world's pairs each frame draws the debug lines its record
// holds (sDebugLines.h) with one effect, the mesh vertex format and one streaming vertex buffer,
// in one draw of line segments, without depth test, over an identity object transform.
//
// It draws only what it is given; what the lines show is the caller's (DebugViews). Start and
// stop run on the main thread after Renderer::Start (Renderer::Stop ends it too); a record
// with lines drawn before a successful start shows nothing.
#pragma once

#include <Platform/cOutcome.h>

namespace brenvik::Renderer
{
	struct sDebugLinesDescription
	{
		// A vertex shader that reads the mesh vertex and the two blocks (the standard one).
		const char* vertexShaderPath = nullptr;
		// A fragment shader that writes the vertex colour.
		const char* fragmentShaderPath = nullptr;
	};

	// Loads the effect and creates the vertex buffer; stops at the first failure, each logged, and then draws nothing.
	cOutcome StartDebugLines(const sDebugLinesDescription& i_description);
	// Releases what StartDebugLines made; a second call does nothing.
	void StopDebugLines();
	// Whether a start succeeded and no stop followed. Main thread.
	bool AreDebugLinesStarted();
}
