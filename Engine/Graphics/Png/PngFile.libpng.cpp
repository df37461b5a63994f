/*
 * Converts between raw 8-bit pixels and PNG bytes in memory through libpng's simplified interface.
 * Both encoders share one routine and differ only in the pixel format. Every failure leaves its
 * reason in o_problem and frees what libpng holds for the image.
 */
#include "../PngFile.h"

#include <png.h>

#include <new>

namespace
{
	bool Encode(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		const png_uint_32 i_format, std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		image.width = i_width;
		image.height = i_height;
		image.format = i_format;
		// Counted in channels, here one byte each: 100 RGB pixels make 300. A positive stride
		// means the top row comes first.
		const auto rowStride = static_cast<png_int_32>(i_width * PNG_IMAGE_PIXEL_CHANNELS(i_format));
		// Asked once for the size the bytes need, then to fill a block of that size.
		png_alloc_size_t size = 0;
		bool isEncoded = png_image_write_to_memory(&image, nullptr, &size, 0, i_pixels, rowStride, nullptr) != 0;
		if (isEncoded)
		{
			try
			{
				o_bytes.resize(size);
				isEncoded =
					png_image_write_to_memory(&image, o_bytes.data(), &size, 0, i_pixels, rowStride, nullptr) != 0;
				// The second call leaves the number of bytes written in size.
				o_bytes.resize(size);
			}
			catch (const std::bad_alloc&)
			{
				o_problem = "there is not enough memory for its " + std::to_string(size) + " bytes";
				png_image_free(&image);
				return false;
			}
		}
		if (!isEncoded)
		{
			o_problem = image.message;
		}
		png_image_free(&image);
		return isEncoded;
	}
}

namespace brenvik::Renderer
{
	bool EncodeRgbPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		return Encode(i_pixels, i_width, i_height, PNG_FORMAT_RGB, o_bytes, o_problem);
	}

	bool EncodeRgbaPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		return Encode(i_pixels, i_width, i_height, PNG_FORMAT_RGBA, o_bytes, o_problem);
	}

	bool DecodePngToRgba(const uint8_t* const i_bytes, const size_t i_size, std::vector<uint8_t>& o_pixels,
		uint32_t& o_width, uint32_t& o_height, std::string& o_problem)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		if (png_image_begin_read_from_memory(&image, i_bytes, i_size) == 0)
		{
			o_problem = image.message;
			png_image_free(&image);
			return false;
		}
		// Has to be set before the size is computed: libpng converts to this format, and
		// PNG_IMAGE_SIZE follows it, so 64 x 32 pixels need 8192 bytes.
		image.format = PNG_FORMAT_RGBA;
		try
		{
			o_pixels.resize(PNG_IMAGE_SIZE(image));
		}
		catch (const std::bad_alloc&)
		{
			o_problem = "there is not enough memory for its pixels";
			png_image_free(&image);
			return false;
		}
		if (png_image_finish_read(&image, nullptr, o_pixels.data(), 0, nullptr) == 0)
		{
			o_problem = image.message;
			png_image_free(&image);
			return false;
		}
		// Set only on success, while o_pixels may already have been resized when a read fails. A
		// finished read has freed libpng's part itself.
		o_width = image.width;
		o_height = image.height;
		return true;
	}
}
