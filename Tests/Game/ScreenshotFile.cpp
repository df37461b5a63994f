/*
 * Decodes a PNG file into memory with libpng's simplified API, reporting an unreadable one as a
 * test failure.
 */
#include "ScreenshotFile.h"

#include <gtest/gtest.h>

#include <png.h>

namespace brenvik::Testing
{
	sImage ReadPng(const char* const i_path)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		sImage result;
		if (!png_image_begin_read_from_file(&image, i_path))
		{
			ADD_FAILURE() << "cannot read " << i_path;
			return result;
		}
		image.format = PNG_FORMAT_RGBA;
		// The size depends on the format just set: 2 by 3 pixels need 24 bytes.
		result.pixels.resize(PNG_IMAGE_SIZE(image));
		png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr);
		result.width = image.width;
		result.height = image.height;
		return result;
	}
}
