#include "../PngFile.h"

#include <png.h>

namespace brenvik::Renderer
{
	bool WriteRgbPng(const char* const i_path, const uint8_t* const i_pixels, const uint32_t i_width,
		const uint32_t i_height, std::string& o_problem)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		image.width = i_width;
		image.height = i_height;
		image.format = PNG_FORMAT_RGB;
		const bool isWritten =
			png_image_write_to_file(&image, i_path, 0, i_pixels, static_cast<png_int_32>(i_width * 3), nullptr) != 0;
		if (!isWritten)
		{
			o_problem = image.message;
		}
		png_image_free(&image);
		return isWritten;
	}
}
