// PngFile: encodes 8-bit RGB pixels as the bytes of a PNG file, for the screenshot, and RGBA ones
// for the asset builder's icons. The
// platform's library does the encoding (libpng on Linux, stb's image writer on Windows); the
// caller writes the bytes, so that a failed write cannot harm a file already at the path.
//
// It logs nothing: a failure is described in the caller's string. Any thread may call it.
#pragma once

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
}
