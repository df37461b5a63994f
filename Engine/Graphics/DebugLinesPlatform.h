// What the portable debug lines ask of their graphics interface: one vertex buffer of mesh
// vertices bound to the lines' own vertex format, and the draw as a list of segments. One
// platform half implements it. Only DebugLines.cpp and Renderer.cpp call it, on the main thread.
#pragma once

#include "sDebugLines.h"

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik::Renderer
{
	namespace DebugLines
	{
		// Draws i_lines over the frame's pairs, when started and not empty; the draw block must hold the identity.
		void Draw(const sDebugLines& i_lines);
		// Releases what StartDebugLines made; a second call does nothing.
		void Stop();
	}

	namespace DebugLinesPlatform
	{
		// A vertex buffer of i_vertexCapacity mesh vertices read through i_format; each failure logged.
		cOutcome CreateObjects(const cInputLayout& i_format, uint32_t i_vertexCapacity);
		// Writes the vertices into the buffer and draws them as segments, with the lines' effect bound.
		void Draw(const cInputLayout& i_format, const sMeshVertex* i_vertices, uint32_t i_vertexCount);
		// Releases what CreateObjects made, if anything.
		void ReleaseObjects();
	}
}
