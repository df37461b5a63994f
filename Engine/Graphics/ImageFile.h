// ImageFile: the built .image file, a picture the overlay draws (cOverlayImage loads it), and
// the reader that checks one.
//
// The file is the magic "BVIM", a 16-bit version (1), the 16-bit width and height (1 to 4096
// each), a 16-bit field that must be 0, then width x height RGBA pixels of 8 bits a channel, top
// row first, alpha not premultiplied: little-endian, exactly 12 + 4 x width x height bytes. The
// asset builder writes it from a PNG (kinds `image` and `picture`). It uploads nothing: any
// thread may read one; each failure is logged with the file's name.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>
#include <vector>

namespace brenvik::ImageFile
{
	inline constexpr char Magic[4] = {'B', 'V', 'I', 'M'};
	// The only version this engine loads.
	inline constexpr uint16_t Version = 1;
	inline constexpr uint32_t HeaderSize = 12;
	// Far beyond any overlay's picture, so that a damaged size cannot ask for gigabytes.
	inline constexpr uint32_t LargestEdge = 4096;

	struct sImage
	{
		uint32_t width = 0;
		uint32_t height = 0;
		// RGBA, top row first.
		std::vector<uint8_t> pixels;
	};

	// The image in the bytes of such a file; i_name stands for the file in the lines. o_image is empty on failure.
	cOutcome Read(const uint8_t* i_bytes, uint64_t i_size, const char* i_name, sImage& o_image);
	// Read from the file at i_path, which the lines name.
	cOutcome Load(const char* i_path, sImage& o_image);
	// The bytes of the file holding i_height rows of i_width RGBA pixels (the builder's writer, for tests too).
	std::vector<uint8_t> Write(const uint8_t* i_pixels, uint16_t i_width, uint16_t i_height);
}
