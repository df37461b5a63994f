// PictureFit: where a picture of a fixed shape goes on a drawing surface of another size, the
// largest rectangle of the picture's aspect centred on it, with bars left over on two sides.
//
// Pure arithmetic, no state; any thread.
#pragma once

#include <cstdint>

namespace brenvik::Renderer
{
	// In pixels from the surface's top left corner (which is also OpenGL's bottom left, as the
	// rectangle is centred).
	struct sPictureArea
	{
		uint32_t x = 0;
		uint32_t y = 0;
		uint32_t width = 0;
		uint32_t height = 0;

		bool operator==(const sPictureArea&) const = default;
	};

	// The largest i_pictureWidth : i_pictureHeight rectangle centred in the surface; the whole
	// surface when it already has that aspect, or when either picture size is 0.
	sPictureArea FitPicture(
		uint32_t i_pictureWidth, uint32_t i_pictureHeight, uint32_t i_surfaceWidth, uint32_t i_surfaceHeight);
}
