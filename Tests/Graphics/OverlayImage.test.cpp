// Images in the screen overlay on the offscreen renderer: a built image's pixels land at its
// rectangle, in the overlay's order with text and rectangles, stretched and tinted; an image not
// loaded draws nothing and says so once; the image file's reader refuses every damaged file with
// its line.
#include "GraphicsFixture.h"

#include <Graphics/cOverflowReport.h>
#include <Graphics/cOverlayImage.h>
#include <Graphics/ImageFile.h>
#include <Graphics/Overlay.h>
#include <Graphics/sOverlay.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::Blend;
		using Testing::sPixel;

		// Differs from every colour the tests draw, so a pixel equal to it was left untouched.
		constexpr sPixel Background{40, 60, 80, 255};
		constexpr uint16_t ImageWidth = Testing::TexelsWidth;
		constexpr uint16_t ImageHeight = Testing::TexelsHeight;

		// A file of a single colour, header included. The size_t factor makes the product wide
		// enough for any two 16-bit sizes.
		std::vector<uint8_t> MakeImageBytes(const uint16_t i_width, const uint16_t i_height, const sPixel& i_color)
		{
			return Testing::MakeImageFile(std::vector<sPixel>(size_t{i_width} * i_height, i_color), i_width, i_height);
		}

		// Finds a part of a line, so the expected texts below may leave out what the log puts
		// around them.
		size_t CountLinesWith(const std::vector<std::string>& i_lines, const std::string& i_part)
		{
			return static_cast<size_t>(std::count_if(i_lines.begin(), i_lines.end(),
				[&](const std::string& i_line) { return i_line.find(i_part) != std::string::npos; }));
		}

		// Each test gets a freshly started standard overlay and both image files. The file
		// reader's test at the end needs none of this and does without the fixture.
		class OverlayImageTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				GraphicsFixture::SetUp();
				// A fatal failure in the base's SetUp does not stop this function by itself.
				// Without the return, the overlay would be started on a renderer that failed to
				// start.
				if (HasFatalFailure())
				{
					return;
				}
				ASSERT_EQ(Renderer::StartStandardOverlay(), Outcomes::Success);
				Testing::WriteBytes(
					"texels.image", Testing::MakeImageFile(Testing::GetTexels(), ImageWidth, ImageHeight));
				Testing::WriteBytes("plain.image", MakeImageBytes(2, 2, {200, 100, 0, 255}));
			}

			void TearDown() override
			{
				// The overlay goes first, while the renderer below it is still running.
				Renderer::StopOverlay();
				GraphicsFixture::TearDown();
			}

			// Clears to Background, lets i_fill add its items, marks the record as filled and
			// draws it. All of it is done when the call returns, so the pixels can be read
			// straight away.
			template <typename tFill> void DrawOverlay(tFill&& i_fill)
			{
				Renderer::sFrameData& frame = TakeRecordToFill();
				frame.clearColor = Testing::ToColor(Background);
				i_fill(frame.overlay);
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
			}

			// ReadPixel counts rows from the bottom and the overlay from the top, so row 0 here is
			// row Height - 1 there.
			sPixel ReadFromTop(const int i_x, const int i_y) const { return ReadPixel(i_x, Height - 1 - i_y); }
		};

		// At its own size on whole pixels every texel lands on one pixel, so the frame shows the file's pixels
		// exactly; what is added after the image covers it, what before lies under it.
		TEST_F(OverlayImageTest, AnImageShowsItsPixelsAtItsPlaceInTheOverlaysOrder)
		{
			cOverlayImage image;
			ASSERT_EQ(image.Load("texels.image"), Outcomes::Success);
			EXPECT_EQ(image.GetWidth(), ImageWidth);
			EXPECT_EQ(image.GetHeight(), ImageHeight);
			constexpr int Left = 10;
			constexpr int Top = 6;
			constexpr sPixel Under{0, 0, 0, 255};
			constexpr sPixel Over{90, 90, 90, 255};
			DrawOverlay(
				[&](Renderer::sOverlay& io_overlay)
				{
					// Two pixels wider than the image on each side and just as high. Under
					// therefore shows beside the image but not above or below it.
					io_overlay.AddRectangle(Left - 2, Top, ImageWidth + 4, ImageHeight, Testing::ToColor(Under));
					io_overlay.AddImage(image, Left, Top, ImageWidth, ImageHeight);
					// Added last and one pixel in size: it replaces the image's top right corner
					// and nothing else.
					io_overlay.AddRectangle(Left + ImageWidth - 1, Top, 1, 1, Testing::ToColor(Over));
				});
			for (int y = 0; y < ImageHeight; ++y)
			{
				for (int x = 0; x < ImageWidth; ++x)
				{
					// The index runs row by row from the top left, so a flipped or shifted image
					// gives the wrong texel.
					const sPixel expected = (x == ImageWidth - 1 && y == 0)
						? Over
						: Testing::GetTexels()[static_cast<size_t>(y * ImageWidth + x)];
					EXPECT_EQ(ReadFromTop(Left + x, Top + y), expected) << "at " << x << ", " << y;
				}
			}
			EXPECT_EQ(ReadFromTop(Left - 1, Top), Under);
			EXPECT_EQ(ReadFromTop(Left + ImageWidth, Top + 1), Under);
			EXPECT_EQ(ReadFromTop(Left, Top + ImageHeight), Background);
			EXPECT_EQ(ReadFromTop(Left, Top - 1), Background);
		}

		TEST_F(OverlayImageTest, AnImageStretchesOverItsRectangleAndItsTintMultipliesItsPixelsAlphaToo)
		{
			cOverlayImage image;
			ASSERT_EQ(image.Load("plain.image"), Outcomes::Success);
			DrawOverlay(
				[&](Renderer::sOverlay& io_overlay)
				{
					io_overlay.AddImage(image, 0, 0, 20, 10);
					// Halving red gives 100, 100, 0, and the halved alpha mixes that evenly with
					// the background to 70, 80, 40. The ten columns between the two images stay
					// clear.
					io_overlay.AddImage(image, 30, 0, 20, 10, {0.5f, 1.0f, 1.0f, 0.5f});
				});
			for (const int y : {0, 5, 9})
			{
				for (const int x : {0, 10, 19})
				{
					EXPECT_EQ(ReadFromTop(x, y), (sPixel{200, 100, 0, 255})) << "at " << x << ", " << y;
					EXPECT_TRUE(Testing::IsNear(ReadFromTop(30 + x, y), Blend(Background, {100, 100, 0, 255}, 0.5f)))
						<< "at " << 30 + x << ", " << y;
				}
			}
			EXPECT_EQ(ReadFromTop(20, 5), Background);
			EXPECT_EQ(ReadFromTop(5, 10), Background);
		}

		// Failed, released, and given back by StopOverlay: each handle draws nothing, with one line each, not one
		// a frame.
		TEST_F(OverlayImageTest, AnImageNotLoadedDrawsNothingAndIsLoggedOnce)
		{
			cOverlayImage missing;
			EXPECT_FALSE(missing.Load("data/missing.image").Succeeded());
			cOverlayImage released;
			ASSERT_EQ(released.Load("plain.image"), Outcomes::Success);
			released.Release();
			// The failed load above logs a line of its own, which this capture starts too late to
			// see.
			const Testing::cLogCapture capture;
			for (int frame = 0; frame < 3; ++frame)
			{
				DrawOverlay(
					[&](Renderer::sOverlay& io_overlay)
					{
						io_overlay.AddImage(missing, 0, 0, 20, 10);
						io_overlay.AddImage(released, 20, 0, 20, 10);
					});
			}
			// Reads the last of the three frames. The lines checked next cover all three together.
			ExpectEveryPixel(Background);
			const std::vector<std::string> lines = capture.GetLines();
			EXPECT_EQ(CountLinesWith(
						  lines, "Renderer: the overlay image data/missing.image is not loaded, so it draws nothing"),
				1u);
			EXPECT_EQ(
				CountLinesWith(lines, "Renderer: the overlay image plain.image is not loaded, so it draws nothing"),
				1u);

			// The overlay's stop gives back every texture; the handle outliving it holds nothing the next start sees.
			cOverlayImage stopped;
			ASSERT_EQ(stopped.Load("plain.image"), Outcomes::Success);
			// Stops the overlay while a handle still holds an image, then starts a new one: the
			// handle must not find its old texture there.
			Renderer::StopOverlay();
			ASSERT_EQ(Renderer::StartStandardOverlay(), Outcomes::Success);
			DrawOverlay([&](Renderer::sOverlay& io_overlay) { io_overlay.AddImage(stopped, 0, 0, 20, 10); });
			ExpectEveryPixel(Background);
		}

		TEST_F(OverlayImageTest, AFramesImagesPastItsCapacityAndLoadsPastTheOverlaysAreRefusedWithALine)
		{
			cOverlayImage image;
			ASSERT_EQ(image.Load("plain.image"), Outcomes::Success);
			// Clears the counts left by earlier tests, so that the first image dropped here logs
			// its line again.
			Renderer::cOverflowReport::WriteCounts();
			const Testing::cLogCapture capture;
			static Renderer::sOverlay overlay;
			overlay.Clear();
			// One more than a frame can hold, so exactly one image is dropped.
			for (int i = 0; i < Renderer::MaxOverlayImageCount + 1; ++i)
			{
				overlay.AddImage(image, 0, 0, 1, 1);
			}
			EXPECT_EQ(overlay.imageCount, Renderer::MaxOverlayImageCount);
			EXPECT_EQ(CountLinesWith(capture.GetLines(), "at most 8 images; more were dropped"), 1u);

			std::vector<cOverlayImage> loaded(cOverlayImage::MaxLoadedCount);
			// With the image loaded at the top this makes 32, the overlay's limit. Index 0 is left
			// out on purpose for the load that must fail and, once a place is free, succeed.
			for (size_t i = 1; i < loaded.size(); ++i)
			{
				ASSERT_EQ(loaded[i].Load("plain.image"), Outcomes::Success) << i;
			}
			EXPECT_FALSE(loaded[0].Load("plain.image").Succeeded());
			EXPECT_EQ(CountLinesWith(capture.GetLines(),
						  "Renderer: the overlay image plain.image cannot be loaded: 32 images are loaded already"),
				1u);
			loaded[1].Release();
			EXPECT_EQ(loaded[0].Load("plain.image"), Outcomes::Success) << "a released place is free again";
			// Leaves no count behind for a later test that checks the totals.
			Renderer::cOverflowReport::WriteCounts();
		}

		TEST(ImageFile, EveryDamagedFileIsRefusedWithItsLine)
		{
			// 12 bytes of header and 3 x 2 pixels of 4 bytes, 36 bytes in all. The header has the
			// magic at 0, the version at 4, the width at 6, the height at 8 and a last field at
			// 10.
			const std::vector<uint8_t> good = MakeImageBytes(3, 2, {1, 2, 3, 4});
			// Returns a copy of the good file with some bytes overwritten from i_at on. The length
			// stays 36, so the bytes given must fit inside the file.
			const auto with = [&](const size_t i_at, const std::vector<uint8_t>& i_bytes)
			{
				std::vector<uint8_t> bytes = good;
				std::copy(i_bytes.begin(), i_bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i_at));
				return bytes;
			};
			// One byte under and one over the right size, with an untouched header, so only the
			// comparison of the size with the pixels can refuse them.
			const std::vector<uint8_t> short_(good.begin(), good.end() - 1);
			std::vector<uint8_t> long_ = good;
			long_.insert(long_.end(), uint8_t{0});
			// Fields are 16 bits with the low byte first: 0x01, 0x10 is 0x1001, or 4097. The cases
			// with a changed width or height no longer match the file's length either, so the
			// lines expected for them also fix the order of the checks: the dimensions come before
			// the length.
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
				const Testing::cLogCapture capture;
				ImageFile::sImage image;
				// Starts out empty for each case, so the check below shows that a refused file
				// puts no pixels into it. For the first case the data pointer may be null, with a
				// size of 0.
				EXPECT_EQ(
					ImageFile::Read(damaged.bytes.data(), damaged.bytes.size(), "f", image), Outcomes::InvalidFile)
					<< damaged.what;
				EXPECT_TRUE(image.pixels.empty()) << damaged.what;
				EXPECT_EQ(CountLinesWith(capture.GetLines(), damaged.line), 1u) << damaged.what << ": " << damaged.line;
			}
			ImageFile::sImage image;
			// The unchanged file has to load, which shows that each refusal above came from its
			// one change.
			ASSERT_EQ(ImageFile::Read(good.data(), good.size(), "f", image), Outcomes::Success);
			EXPECT_EQ(image.width, 3u);
			EXPECT_EQ(image.height, 2u);
			// The pixels are the file's bytes after the header, 24 of them here, in the same
			// order.
			EXPECT_EQ(image.pixels, std::vector<uint8_t>(good.begin() + ImageFile::HeaderSize, good.end()));

			const Testing::cLogCapture capture;
			// The reason in the line comes from the system, so the expected text is put together
			// by DescribeReadFailure rather than written out.
			EXPECT_EQ(ImageFile::Load("no-such.image", image), Outcomes::FileNotFound);
			EXPECT_EQ(
				CountLinesWith(capture.GetLines(),
					"Failed to load the image file no-such.image: " + Testing::DescribeReadFailure("no-such.image")),
				1u);
		}
	}
}
