// stb's writer hands its bytes to a function piece by piece; they are gathered in memory.
#include "../PngFile.h"

#include <climits>
#include <new>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace
{
	// Travels through stb's untyped context pointer from Encode to Gather. It lives on Encode's
	// stack and only points at the caller's vector.
	struct sGathered
	{
		std::vector<uint8_t>* bytes;
		bool isOutOfMemory = false;
	};

	// No exception may leave this callback: stb frees its finished buffer only after the call
	// returns, so unwinding through it would leak that buffer. The flag carries the failure back
	// to Encode instead, and nothing clears it, so a later piece that fits cannot hide a gap.
	void Gather(void* const io_gathered, void* const i_data, const int i_size)
	{
		auto& gathered = *static_cast<sGathered*>(io_gathered);
		const auto* const data = static_cast<const uint8_t*>(i_data);
		try
		{
			gathered.bytes->insert(gathered.bytes->end(), data, data + i_size);
		}
		catch (const std::bad_alloc&)
		{
			gathered.isOutOfMemory = true;
		}
	}

	bool Encode(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height, const int i_channels,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		// stb takes the sizes and the row stride as int. Dividing the limit rather than
		// multiplying the width keeps the test itself from overflowing: with 4 channels the widest
		// row is 536870911 pixels.
		if (i_width > static_cast<uint32_t>(INT_MAX / i_channels) || i_height > INT_MAX)
		{
			o_problem = "the image is too large";
			return false;
		}
		const int width = static_cast<int>(i_width);
		o_bytes.clear();
		sGathered gathered{&o_bytes};
		// A stride of width * i_channels means that rows follow each other without padding.
		if (stbi_write_png_to_func(
				&Gather, &gathered, width, static_cast<int>(i_height), i_channels, i_pixels, width * i_channels) == 0)
		{
			o_problem = "stb's image writer failed";
			return false;
		}
		// stb cannot see that Gather ran out of memory and reports success all the same, so the
		// flag needs a test of its own.
		if (gathered.isOutOfMemory)
		{
			o_problem = "there is not enough memory for its bytes";
			return false;
		}
		return true;
	}
}

namespace brenvik::Renderer
{
	bool EncodeRgbPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		return Encode(i_pixels, i_width, i_height, 3, o_bytes, o_problem);
	}

	bool EncodeRgbaPng(const uint8_t* const i_pixels, const uint32_t i_width, const uint32_t i_height,
		std::vector<uint8_t>& o_bytes, std::string& o_problem)
	{
		return Encode(i_pixels, i_width, i_height, 4, o_bytes, o_problem);
	}

	bool DecodePngToRgba(const uint8_t* const i_bytes, const size_t i_size, std::vector<uint8_t>& o_pixels,
		uint32_t& o_width, uint32_t& o_height, std::string& o_problem)
	{
		if (i_size > static_cast<size_t>(INT_MAX))
		{
			o_problem = "the file is too large";
			return false;
		}
		int width = 0, height = 0, channels = 0;
		// The final 4 makes stb convert to RGBA whatever the file holds; channels receives the
		// file's own count and is not used.
		stbi_uc* const pixels = stbi_load_from_memory(i_bytes, static_cast<int>(i_size), &width, &height, &channels, 4);
		if (!pixels)
		{
			o_problem = stbi_failure_reason();
			return false;
		}
		o_width = static_cast<uint32_t>(width);
		o_height = static_cast<uint32_t>(height);
		try
		{
			// Widening o_width first makes the whole product size_t arithmetic.
			o_pixels.assign(pixels, pixels + static_cast<size_t>(o_width) * o_height * 4);
		}
		catch (const std::bad_alloc&)
		{
			// stb's buffer has no owner that would free it, so both the failing and the successful
			// way out must do so.
			stbi_image_free(pixels);
			o_problem = "there is not enough memory for its pixels";
			return false;
		}
		stbi_image_free(pixels);
		return true;
	}
}
