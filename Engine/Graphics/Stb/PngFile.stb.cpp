// stb's writer opens the file itself; with STBIW_WINDOWS_UTF8 it takes the UTF-8 path as the
// rest of the engine does and converts it for the system.
#include "../PngFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBIW_WINDOWS_UTF8
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace brenvik::Renderer
{
	bool WriteRgbPng(const char* const i_path, const uint8_t* const i_pixels, const uint32_t i_width,
		const uint32_t i_height, std::string& o_problem)
	{
		if (i_width > INT_MAX / 3 || i_height > INT_MAX)
		{
			o_problem = "the frame is too large";
			return false;
		}
		const int width = static_cast<int>(i_width);
		errno = 0;
		if (stbi_write_png(i_path, width, static_cast<int>(i_height), 3, i_pixels, width * 3) == 0)
		{
			// stb says only that it failed; the C runtime's error tells an open failure's reason.
			o_problem = errno != 0 ? std::strerror(errno) : "stb's image writer failed";
			return false;
		}
		return true;
	}

	bool EncodeRgbaPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		if (i_width > INT_MAX / 4 || i_height > INT_MAX)
		{
			o_problem = "the image is too large";
			return false;
		}
		const int width = static_cast<int>(i_width);
		int size = 0;
		unsigned char* const bytes =
			stbi_write_png_to_mem(i_pixels, width * 4, width, static_cast<int>(i_height), 4, &size);
		if (bytes == nullptr)
		{
			o_problem = "stb's image writer failed";
			return false;
		}
		o_bytes.assign(bytes, bytes + size);
		STBIW_FREE(bytes);
		return true;
	}
}
