#include "../PngFile.h"

#include <png.h>

namespace brenvik::Renderer
{
	namespace
	{
		png_image DescribeImage(const uint32_t i_width, const uint32_t i_height, const png_uint_32 i_format)
		{
			png_image image{};
			image.version = PNG_IMAGE_VERSION;
			image.width = i_width;
			image.height = i_height;
			image.format = i_format;
			return image;
		}
	}

	bool WriteRgbPng(const char* const i_path, const uint8_t* const i_pixels, const uint32_t i_width,
		const uint32_t i_height, std::string& o_problem)
	{
		png_image image = DescribeImage(i_width, i_height, PNG_FORMAT_RGB);
		const bool isWritten =
			png_image_write_to_file(&image, i_path, 0, i_pixels, static_cast<png_int_32>(i_width * 3), nullptr) != 0;
		if (!isWritten)
		{
			o_problem = image.message;
		}
		png_image_free(&image);
		return isWritten;
	}

	bool EncodeRgbaPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		png_image image = DescribeImage(i_width, i_height, PNG_FORMAT_RGBA);
		const auto stride = static_cast<png_int_32>(i_width * 4);
		// The first call measures, the second writes.
		png_alloc_size_t size = 0;
		bool isEncoded = png_image_write_to_memory(&image, nullptr, &size, 0, i_pixels, stride, nullptr) != 0;
		if (isEncoded)
		{
			o_bytes.resize(size);
			isEncoded = png_image_write_to_memory(&image, o_bytes.data(), &size, 0, i_pixels, stride, nullptr) != 0;
			o_bytes.resize(size);
		}
		if (!isEncoded)
		{
			o_problem = image.message;
		}
		png_image_free(&image);
		return isEncoded;
	}
}
