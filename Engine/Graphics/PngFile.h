// PngFile: writes 8-bit RGB pixels as a PNG file, for the screenshot, and encodes RGBA pixels as
// PNG bytes, for the asset builder's icons. The platform's library
// does the encoding (libpng on Linux, stb's image writer on Windows).
//
// It logs nothing: a failure is described in the caller's string. Any thread may call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Renderer
{
	// i_pixels holds i_height rows of i_width RGB pixels, top row first. False with o_problem
	// saying why when the file cannot be written.
	bool WriteRgbPng(
		const char* i_path, const uint8_t* i_pixels, uint32_t i_width, uint32_t i_height, std::string& o_problem);
	// i_pixels holds i_height rows of i_width RGBA pixels, top row first; o_bytes receives the
	// PNG file's bytes. False with o_problem saying why when they cannot be made.
	bool EncodeRgbaPng(const uint8_t* i_pixels, uint32_t i_width, uint32_t i_height, std::vector<uint8_t>& o_bytes,
		std::string& o_problem);
}
