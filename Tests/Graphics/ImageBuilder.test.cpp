// The image kinds of the asset builder, read back with the engine's own image reader: `image`
// keeps a PNG's size and pixels, `picture` shrinks it by a whole factor into 480 x 270 with each
// pixel its block's mean.
#include <AssetBuilder/BuildImage.h>
#include <Graphics/ImageFile.h>
#include <Graphics/PngFile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using tBuild = bool (*)(const std::string&, const std::string&, Assets::cByteWriter&, std::string&);

		std::string MakePng(const std::vector<uint8_t>& i_rgba, const uint32_t i_width, const uint32_t i_height)
		{
			std::vector<uint8_t> png;
			std::string problem;
			EXPECT_TRUE(Renderer::EncodeRgbaPng(i_rgba.data(), i_width, i_height, png, problem)) << problem;
			return std::string(png.begin(), png.end());
		}

		// What the builder made, as the engine reads it.
		ImageFile::sImage BuildAndRead(const tBuild i_build, const std::string& i_png)
		{
			Assets::cByteWriter bytes;
			std::string error;
			EXPECT_TRUE(i_build(i_png, "shot.png", bytes, error)) << error;
			ImageFile::sImage image;
			EXPECT_EQ(ImageFile::Read(bytes.GetBytes().data(), bytes.GetSize(), "built", image), Outcomes::Success);
			return image;
		}

		TEST(ImageBuilder, APictureIsShrunkByTheSmallestWholeFactorThatFitsEachPixelItsBlocksMean)
		{
			const struct
			{
				uint32_t width, height, builtWidth, builtHeight;
			} cases[] = {
				{960, 540, 480, 270},
				{480, 270, 480, 270},
				{30, 20, 30, 20},
				// A partial block at the edge is left out.
				{481, 10, 240, 5},
				{1000, 100, 333, 33},
				{100, 271, 50, 135},
			};
			for (const auto& size : cases)
			{
				// Each row alternates two colours by column, the odd rows brighter: a 2 x 2 block's mean is known.
				std::vector<uint8_t> rgba;
				for (uint32_t y = 0; y < size.height; ++y)
				{
					for (uint32_t x = 0; x < size.width; ++x)
					{
						const uint8_t base = static_cast<uint8_t>(x % 2 == 0 ? 10 : 30);
						rgba.insert(rgba.end(), {base, static_cast<uint8_t>(base + (y % 2) * 100), 200, 255});
					}
				}
				const ImageFile::sImage image =
					BuildAndRead(&Assets::BuildPicture, MakePng(rgba, size.width, size.height));
				EXPECT_EQ(image.width, size.builtWidth) << size.width << " x " << size.height;
				EXPECT_EQ(image.height, size.builtHeight) << size.width << " x " << size.height;
				if (size.width == 960)
				{
					const std::vector<uint8_t> mean = {20, 70, 200, 255};
					EXPECT_EQ(std::vector<uint8_t>(image.pixels.begin(), image.pixels.begin() + 4), mean);
					EXPECT_EQ(std::vector<uint8_t>(image.pixels.end() - 4, image.pixels.end()), mean);
				}
				if (size.width == 30)
				{
					EXPECT_EQ(image.pixels, rgba) << "a picture that fits is kept as it is";
				}
			}
		}

		TEST(ImageBuilder, AnImageKeepsThePngsPixelsWithAlphaAddedToAnRgbOne)
		{
			const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9};
			std::vector<uint8_t> png;
			std::string problem;
			ASSERT_TRUE(Renderer::EncodeRgbPng(rgb.data(), 3, 1, png, problem)) << problem;
			const ImageFile::sImage image = BuildAndRead(&Assets::BuildImage, std::string(png.begin(), png.end()));
			EXPECT_EQ(image.width, 3u);
			EXPECT_EQ(image.height, 1u);
			EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}));
		}

		TEST(ImageBuilder, WhatIsNoPngOrTooLargeIsRefusedWithTheFilesName)
		{
			const std::vector<uint8_t> wide(4097 * 4, 0);
			const struct
			{
				std::string bytes;
				std::string start;
			} cases[] = {
				{"", "shot.png: not a PNG image the builder can read: "},
				{"\x89PNG but no more", "shot.png: not a PNG image the builder can read: "},
				{MakePng(wide, 4097, 1),
					"shot.png: the image is 4097 x 1 pixels, but an image is at most 4096 each way"},
			};
			for (const auto& refused : cases)
			{
				Assets::cByteWriter bytes;
				std::string error;
				EXPECT_FALSE(Assets::BuildImage(refused.bytes, "shot.png", bytes, error));
				EXPECT_EQ(error.rfind(refused.start, 0), 0u) << error;
				EXPECT_EQ(bytes.GetSize(), 0u);
			}
		}
	}
}
