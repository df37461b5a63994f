#include <Graphics/PictureFit.h>

#include <gtest/gtest.h>

namespace brenvik
{
	using Renderer::FitPicture;
	using Renderer::sPictureArea;

	TEST(PictureFit, ThePictureIsTheLargestRectangleOfItsShapeInTheMiddleOfTheSurface)
	{
		const struct
		{
			uint32_t pictureWidth, pictureHeight, surfaceWidth, surfaceHeight;
			sPictureArea area;
		} cases[] = {
			// The same shape, at any scale: the whole surface.
			{960, 540, 960, 540, {0, 0, 960, 540}},
			{960, 540, 1920, 1080, {0, 0, 1920, 1080}},
			// Wider surfaces: bars left and right.
			{540, 540, 1920, 1080, {420, 0, 1080, 1080}},
			{960, 540, 2560, 1080, {320, 0, 1920, 1080}},
			// Taller ones: bars above and below.
			{960, 540, 1280, 1024, {0, 152, 1280, 720}},
			{960, 540, 540, 960, {0, 328, 540, 304}},
			// A size the shape does not divide: the nearest whole pixel, never more than the surface.
			{960, 540, 1001, 1000, {0, 218, 1001, 563}},
			{3, 2, 2, 1, {0, 0, 2, 1}},
			{1, 65535, 65535, 1, {32767, 0, 1, 1}},
			// No picture to keep the shape of.
			{0, 540, 800, 600, {0, 0, 800, 600}},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(testing::Message()
				<< c.pictureWidth << " x " << c.pictureHeight << " in " << c.surfaceWidth << " x " << c.surfaceHeight);
			const sPictureArea area = FitPicture(c.pictureWidth, c.pictureHeight, c.surfaceWidth, c.surfaceHeight);
			EXPECT_EQ(area.x, c.area.x);
			EXPECT_EQ(area.y, c.area.y);
			EXPECT_EQ(area.width, c.area.width);
			EXPECT_EQ(area.height, c.area.height);
		}
	}
}
