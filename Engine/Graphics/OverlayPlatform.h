// What the portable overlay asks of its graphics interface: the atlas as an 8-bit texture, one
// vertex buffer the overlay streams its vertices into each frame, and the draw. One platform
// half implements it. Only Overlay.cpp and Renderer.cpp call it, on the main thread.
#pragma once

#include "sOverlay.h"

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cFont;
}

namespace brenvik::Renderer
{
	// In clip space (the overlay converts pixels), with the atlas coordinates and the colour.
	struct sOverlayVertex
	{
		float x, y;
		float u, v;
		uint8_t r, g, b, a;
	};
	static_assert(sizeof(sOverlayVertex) == 20);

	namespace Overlay
	{
		// Draws i_overlay over the frame's pairs on an i_width x i_height target, when shown and started.
		void Draw(const sOverlay& i_overlay, uint32_t i_width, uint32_t i_height);
		// Releases what StartOverlay made; a second call does nothing.
		void Stop();
	}

	namespace OverlayPlatform
	{
		// The atlas texture, its sampling, and a vertex buffer of i_vertexCapacity vertices laid out for the vertex
		// shader file at i_vertexShaderPath; each failure logged.
		cOutcome CreateObjects(const cFont& i_font, const char* i_vertexShaderPath, uint32_t i_vertexCapacity);
		// Writes the vertices into the buffer and draws them as triangles, with the overlay's effect bound.
		void Draw(const sOverlayVertex* i_vertices, uint32_t i_vertexCount);
		// Releases what CreateObjects made, if anything.
		void ReleaseObjects();
	}
}
