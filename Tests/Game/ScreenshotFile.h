// ScreenshotFile: a PNG the program wrote with --screenshot, read back as RGBA pixels. Test thread.
#pragma once

#include <cstdint>
#include <vector>

namespace brenvik::Testing
{
	struct sImage
	{
		uint32_t width = 0;
		uint32_t height = 0;
		// Four bytes a pixel, rows from the top.
		std::vector<uint8_t> pixels;
	};

	// An empty image, and a failed test, when the file cannot be read.
	sImage ReadPng(const char* i_path);
}
