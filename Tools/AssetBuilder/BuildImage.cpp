/*
 * Converts PNG bytes to the engine's .image format, either at full size or shrunk to the picture
 * limits. Both builders decode to RGBA pixels in memory and finish in the same writer, which
 * checks the size; the picture path puts a block average between the two. Each failure sets
 * o_error, prefixed with the given name, before any output is written.
 */
#include "BuildImage.h"

#include <Graphics/ImageFile.h>
#include <Graphics/PngFile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brenvik::Assets
{
	namespace
	{
		struct sPixels
		{
			uint32_t width = 0;
			uint32_t height = 0;
			std::vector<uint8_t> rgba;
		};

		bool Decode(const std::string& i_png, const std::string& i_name, sPixels& o_pixels, std::string& o_error)
		{
			std::string problem;
			if (!Renderer::DecodePngToRgba(reinterpret_cast<const uint8_t*>(i_png.data()), i_png.size(), o_pixels.rgba,
					o_pixels.width, o_pixels.height, problem))
			{
				o_error = i_name + ": not a PNG image the builder can read: " + problem;
				return false;
			}
			return true;
		}

		bool Write(const sPixels& i_pixels, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error)
		{
			// This has to come before the casts below, which would silently cut a larger edge to
			// 16 bits. For a picture it is the shrunk size that is checked.
			if (i_pixels.width > ImageFile::LargestEdge || i_pixels.height > ImageFile::LargestEdge)
			{
				o_error = i_name + ": the image is " + std::to_string(i_pixels.width) + " x " +
					std::to_string(i_pixels.height) + " pixels, but an image is at most " +
					std::to_string(ImageFile::LargestEdge) + " each way";
				return false;
			}
			const std::vector<uint8_t> bytes = ImageFile::Write(
				i_pixels.rgba.data(), static_cast<uint16_t>(i_pixels.width), static_cast<uint16_t>(i_pixels.height));
			o_bytes.WriteBytes(bytes.data(), bytes.size());
			return true;
		}

		// Each pixel of the result the mean of an i_factor x i_factor block.
		sPixels Shrink(const sPixels& i_pixels, const uint32_t i_factor)
		{
			sPixels shrunk;
			shrunk.width = i_pixels.width / i_factor;
			shrunk.height = i_pixels.height / i_factor;
			shrunk.rgba.reserve(size_t{shrunk.width} * shrunk.height * 4);
			const uint32_t blockArea = i_factor * i_factor;
			for (uint32_t y = 0; y < shrunk.height; ++y)
			{
				for (uint32_t x = 0; x < shrunk.width; ++x)
				{
					for (uint32_t channel = 0; channel < 4; ++channel)
					{
						uint32_t sum = 0;
						for (uint32_t dy = 0; dy < i_factor; ++dy)
						{
							const size_t row = size_t{y * i_factor + dy} * i_pixels.width;
							for (uint32_t dx = 0; dx < i_factor; ++dx)
							{
								sum += i_pixels.rgba[(row + x * i_factor + dx) * 4 + channel];
							}
						}
						// Adding half the area rounds to the nearest value instead of down: for a
						// 2 x 2 block with sum 10, (10 + 2) / 4 = 3.
						shrunk.rgba.push_back(static_cast<uint8_t>((sum + blockArea / 2) / blockArea));
					}
				}
			}
			return shrunk;
		}

		uint32_t DivideRoundingUp(const uint32_t i_value, const uint32_t i_divisor)
		{
			return (i_value + i_divisor - 1) / i_divisor;
		}
	}

	bool BuildImage(const std::string& i_png, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error)
	{
		sPixels pixels;
		return Decode(i_png, i_name, pixels, o_error) && Write(pixels, i_name, o_bytes, o_error);
	}

	bool BuildPicture(const std::string& i_png, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error)
	{
		sPixels pixels;
		if (!Decode(i_png, i_name, pixels, o_error))
		{
			return false;
		}
		// The axis that needs more shrinking decides for both, which keeps the proportions. For
		// 1000 x 500 the width needs 3 and the height 2, so the factor is 3 and the result 333 x
		// 166, with the last column and the last two rows dropped.
		const uint32_t factor = std::max({1u, DivideRoundingUp(pixels.width, LargestPictureWidth),
			DivideRoundingUp(pixels.height, LargestPictureHeight)});
		return Write(factor == 1 ? pixels : Shrink(pixels, factor), i_name, o_bytes, o_error);
	}
}
