#include "PictureFit.h"

namespace brenvik::Renderer
{
	namespace
	{
		// A picture of no pixels would be a viewport the graphics interfaces refuse.
		uint32_t AtLeastOne(const uint64_t i_size)
		{
			return i_size == 0 ? 1 : static_cast<uint32_t>(i_size);
		}
	}

	sPictureArea FitPicture(const uint32_t i_pictureWidth, const uint32_t i_pictureHeight,
		const uint32_t i_surfaceWidth, const uint32_t i_surfaceHeight)
	{
		const sPictureArea whole{0, 0, i_surfaceWidth, i_surfaceHeight};
		if (i_pictureWidth == 0 || i_pictureHeight == 0)
		{
			return whole;
		}
		// Cross-multiplied in 64 bits: exact for every size a surface can have.
		const uint64_t widthByPicture = uint64_t{i_surfaceWidth} * i_pictureHeight;
		const uint64_t heightByPicture = uint64_t{i_surfaceHeight} * i_pictureWidth;
		if (widthByPicture == heightByPicture)
		{
			return whole;
		}
		if (widthByPicture < heightByPicture)
		{
			// Narrower than the picture: full width, bars above and below.
			const uint32_t height = AtLeastOne((widthByPicture + i_pictureWidth / 2) / i_pictureWidth);
			return {0, (i_surfaceHeight - height) / 2, i_surfaceWidth, height};
		}
		const uint32_t width = AtLeastOne((heightByPicture + i_pictureHeight / 2) / i_pictureHeight);
		return {(i_surfaceWidth - width) / 2, 0, width, i_surfaceHeight};
	}
}
