// The image file's reader refuses every damaged file with its line and reads a sound one whole.
#include "Pixels.h"

#include <Graphics/ImageFile.h>

#include <GraphicsFixture.h>
#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// Fills the whole image with one colour. Widening i_width first makes the product a
		// size_t; two uint16_t values would multiply as int, which 65535 x 65535 overflows.
		std::vector<uint8_t> MakeImageBytes(
			const uint16_t i_width, const uint16_t i_height, const Testing::sPixel& i_color)
		{
			return Testing::MakeImageFile(
				std::vector<Testing::sPixel>(size_t{i_width} * i_height, i_color), i_width, i_height);
		}

		// Counts the lines that contain i_part anywhere, so unrelated lines in the log don't
		// disturb the result.
		size_t CountLinesWith(const std::vector<std::string>& i_lines, const std::string& i_part)
		{
			return static_cast<size_t>(std::count_if(i_lines.begin(), i_lines.end(),
				[&](const std::string& i_line) { return i_line.find(i_part) != std::string::npos; }));
		}

		TEST(ImageFile, EveryDamagedFileIsRefusedWithItsLine)
		{
			// 36 bytes: a 12-byte header, then 3 x 2 pixels of 4 bytes each. The 35 and 37 bytes
			// expected below follow from this.
			const std::vector<uint8_t> good = MakeImageBytes(3, 2, {1, 2, 3, 4});
			// Overwrites bytes in a copy of the sound file, so the length stays right and only the
			// field at i_at is wrong. The patch must fit inside the file, as std::copy doesn't
			// grow it. Fields are little-endian: {0x01, 0x10} at byte 6 is 0x1001, a width of
			// 4097.
			const auto with = [&](const size_t i_at, const std::vector<uint8_t>& i_bytes)
			{
				std::vector<uint8_t> bytes = good;
				std::copy(i_bytes.begin(), i_bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i_at));
				return bytes;
			};
			const std::vector<uint8_t> short_(good.begin(), good.end() - 1);
			std::vector<uint8_t> long_ = good;
			long_.insert(long_.end(), uint8_t{0});
			const struct
			{
				const char* what;
				std::vector<uint8_t> bytes;
				std::string line;
			} cases[] = {
				{"empty", {}, "The image file f is too small to contain a header"},
				{"half a header", {'B', 'V', 'I', 'M', 1, 0}, "The image file f is too small to contain a header"},
				{"another magic", with(0, {'B', 'V', 'I', 'X'}),
					"The image file f isn't an image file (it doesn't begin as one)"},
				{"version 2", with(4, {2, 0}),
					"The image file f has version 2, but this version of the engine can only load version 1 (build the "
					"assets again)"},
				{"no width", with(6, {0, 0}), "The image file f is invalid: it is 0 x 2 pixels"},
				{"no height", with(8, {0, 0}), "The image file f is invalid: it is 3 x 0 pixels"},
				{"too wide", with(6, {0x01, 0x10}), "The image file f is invalid: it is 4097 x 2 pixels"},
				{"a last field not 0", with(10, {1, 0}),
					"The image file f is invalid: its header's last field is 1, not 0"},
				{"a byte short", short_, "The image file f is 35 bytes, which doesn't match its 3 x 2 pixels"},
				{"a byte over", long_, "The image file f is 37 bytes, which doesn't match its 3 x 2 pixels"},
			};
			for (const auto& damaged : cases)
			{
				// A new capture for each case keeps the lines of earlier cases out of the count.
				const Testing::cLogCapture capture;
				ImageFile::sImage image;
				EXPECT_EQ(
					ImageFile::Read(damaged.bytes.data(), damaged.bytes.size(), "f", image), Outcomes::InvalidFile)
					<< damaged.what;
				// A refused file must not hand back pixels either, even when its header could be
				// read.
				EXPECT_TRUE(image.pixels.empty()) << damaged.what;
				EXPECT_EQ(CountLinesWith(capture.GetLines(), damaged.line), 1u) << damaged.what << ": " << damaged.line;
			}
			ImageFile::sImage image;
			ASSERT_EQ(ImageFile::Read(good.data(), good.size(), "f", image), Outcomes::Success);
			EXPECT_EQ(image.width, 3u);
			EXPECT_EQ(image.height, 2u);
			// The pixels are whatever follows the header, in the same order and unconverted.
			EXPECT_EQ(image.pixels, std::vector<uint8_t>(good.begin() + ImageFile::HeaderSize, good.end()));

			const Testing::cLogCapture capture;
			EXPECT_EQ(ImageFile::Load("no-such.image", image), Outcomes::FileNotFound);
			EXPECT_EQ(
				CountLinesWith(capture.GetLines(),
					"Failed to load the image file no-such.image: " + Testing::DescribeReadFailure("no-such.image")),
				1u);
		}
	}
}
