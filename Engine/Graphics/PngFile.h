// PngFile: encodes 8-bit RGB pixels as the bytes of a PNG file, for the screenshot, and RGBA ones
// for the asset builder's icons; decodes a PNG file's bytes into RGBA pixels for the builder's
// images. The platform's library does the work (libpng on Linux, stb's image writer and reader on
// Windows); the caller writes the bytes, so that a failed write cannot harm a file already at the
// path.
//
// It logs nothing: a failure is described in the caller's string. Any thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Renderer
{
	// i_pixels holds i_height rows of i_width RGB pixels, top row first. False with o_problem
	// saying why when they cannot be encoded.
	bool EncodeRgbPng(const uint8_t* i_pixels, uint32_t i_width, uint32_t i_height, std::vector<uint8_t>& o_bytes,
		std::string& o_problem);
	// EncodeRgbPng for RGBA pixels.
	bool EncodeRgbaPng(const uint8_t* i_pixels, uint32_t i_width, uint32_t i_height, std::vector<uint8_t>& o_bytes,
		std::string& o_problem);
	// The PNG file in i_bytes as o_height rows of o_width RGBA pixels, 8 bits a channel, top row first, whatever its
	// own format; false with o_problem saying why when it cannot be decoded.
	bool DecodePngToRgba(const uint8_t* i_bytes, size_t i_size, std::vector<uint8_t>& o_pixels, uint32_t& o_width,
		uint32_t& o_height, std::string& o_problem);
}
