// BuildImage: a PNG file (any of its formats) as the engine's .image file (Graphics/ImageFile.h),
// RGBA with 8 bits a channel. Kind `image` keeps the PNG's size, 1 to 4096 pixels each way; kind
// `picture` shrinks it by the smallest whole factor that fits it within 480 x 270 (a course's
// still picture: a 960 x 540 screenshot becomes 480 x 270), each pixel the mean of the block it
// stands for, a partial block at the right or bottom edge left out.
#pragma once

#include "cByteWriter.h"

#include <string>

namespace brenvik::Assets
{
	inline constexpr uint32_t LargestPictureWidth = 480;
	inline constexpr uint32_t LargestPictureHeight = 270;

	bool BuildImage(const std::string& i_png, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error);
	bool BuildPicture(const std::string& i_png, const std::string& i_name, cByteWriter& o_bytes, std::string& o_error);
}
