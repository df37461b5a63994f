// What the portable overlay asks of its graphics interface: the atlas as an 8-bit texture, the
// images as RGBA textures, one vertex buffer the overlay streams its vertices into each frame,
// and the draws of its ranges. One platform half implements it. Only Overlay.cpp, cOverlayImage.cpp
// and Renderer.cpp call it, on the main thread.
#pragma once

#include "sOverlay.h"

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cFont;
	class cOverlayImage;
}

namespace brenvik::ImageFile
{
	struct sImage;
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
		// Releases what StartOverlay made and every loaded image's texture; a second call does nothing.
		void Stop();
		// Makes i_image's texture for i_owner, its place in o_slot (from 1); fails, logged, when the overlay has not
		// started or every place is taken.
		cOutcome AddImage(
			const ImageFile::sImage& i_image, const cOverlayImage& i_owner, const char* i_name, uint8_t& o_slot);
		// Gives back the texture at i_slot if i_owner still holds it.
		void RemoveImage(uint8_t i_slot, const cOverlayImage& i_owner);
		// Counts the overlay's stops, each of which gives back every image: a place taken before the last one is
		// no longer its image's. Any thread.
		uint32_t GetImageGeneration();
	}

	namespace OverlayPlatform
	{
		// The atlas texture, its sampling, and a vertex buffer of i_vertexCapacity vertices laid out for the vertex
		// shader file at i_vertexShaderPath; each failure logged.
		cOutcome CreateObjects(const cFont& i_font, const char* i_vertexShaderPath, uint32_t i_vertexCapacity);
		// Writes the frame's vertices into the buffer, for the draws that follow.
		void Upload(const sOverlayVertex* i_vertices, uint32_t i_vertexCount);
		// Draws i_count of the uploaded vertices from i_first as triangles with the bound effect, sampling the image
		// texture i_image (point-sampled atlas when 0).
		void DrawRange(uint32_t i_first, uint32_t i_count, uintptr_t i_image);
		// An RGBA texture of i_image, sampled linearly and clamped; each failure logged with i_name.
		cOutcome CreateImageTexture(const ImageFile::sImage& i_image, const char* i_name, uintptr_t& o_texture);
		// Gives back a texture CreateImageTexture made; 0 does nothing.
		void ReleaseImageTexture(uintptr_t i_texture);
		// Releases what CreateObjects made, if anything.
		void ReleaseObjects();
	}
}
