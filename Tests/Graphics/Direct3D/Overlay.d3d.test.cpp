// The screen overlay drawn by Direct3D: the same pixels as on the other interface, text with the
// atlas's ink inside each glyph's box and rectangles blended in order over the frame.
#include "Direct3DFixture.h"

#include <Graphics/cFont.h>
#include <Graphics/cOverlayImage.h>
#include <Graphics/Overlay.h>

#include <gtest/gtest.h>

namespace brenvik
{
	namespace
	{
		using Testing::sPixel;

		constexpr sPixel Background{40, 60, 80, 255};

		class Direct3DOverlayTest : public Testing::Direct3DFixture
		{
		protected:
			void SetUp() override
			{
				Direct3DFixture::SetUp();
				if (!HasFatalFailure())
				{
					ASSERT_EQ(Renderer::StartOverlay(
								  {"data/fonts/DejaVuSansMono.ttf", "data/shaders/overlay/overlay_vertex.shader",
									  "data/shaders/overlay/overlay_fragment.shader", 20.0f,
									  "data/shaders/overlay/overlay_image_fragment.shader"}),
						Outcomes::Success);
				}
			}

			void TearDown() override
			{
				// The overlay is stopped while the renderer it draws with is still running.
				Renderer::StopOverlay();
				Direct3DFixture::TearDown();
			}

			// Overlay positions count from the top and ReadPixel from the bottom, so row 0 here is
			// row 31 there.
			sPixel ReadFromTop(const int i_x, const int i_y) const { return ReadPixel(i_x, Height - 1 - i_y); }
		};

		TEST_F(Direct3DOverlayTest, TextAndRectanglesLandWhereTheyArePlacedAndBlendInOrder)
		{
			constexpr float Left = 3.0f;
			constexpr float Top = 12.0f;
			const char* const text = "H1";
			Renderer::sFrameData& frame = TakeRecordToFill();
			frame.clearColor = Testing::ToColor(Background);
			frame.overlay.AddRectangle(40, 0, 24, 6, {1, 0, 0, 1});
			// Covers the right half of the red rectangle, columns 52 to 63. Pixel (44, 3) lies
			// under red alone; (58, 3) lies under both, where half blue over red gives about {128,
			// 0, 128}. In the other order that pixel would be plain red.
			frame.overlay.AddRectangle(52, 0, 12, 6, {0, 0, 1, 0.5f});
			frame.overlay.AddText(Left, Top, {1, 1, 1, 1}, text);
			ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
			Renderer::DrawFrame();

			EXPECT_EQ(ReadFromTop(44, 3), (sPixel{255, 0, 0, 255}));
			EXPECT_TRUE(Testing::IsNear(ReadFromTop(58, 3), Testing::Blend({255, 0, 0, 255}, {0, 0, 255, 255}, 0.5f)));
			const cFont& font = Renderer::GetOverlayFont();
			int inkedCount = 0;
			// The rectangles end at row 5, so from row 8 down only the text and the background are
			// left to compare.
			for (int y = 8; y < Height; ++y)
			{
				for (int x = 0; x < Width; ++x)
				{
					const sPixel expected =
						Testing::ExpectTextPixel(font, text, Left, Top, {255, 255, 255, 255}, Background, x, y);
					const sPixel actual = ReadFromTop(x, y);
					ASSERT_TRUE(Testing::IsNear(actual, expected)) << "at " << x << ", " << y;
					// The background's red is 40, so a value above 200 means mostly white ink.
					// Without this count, a font with no ink at all would match its own prediction
					// at each pixel and pass.
					inkedCount += actual.r > 200 ? 1 : 0;
				}
			}
			EXPECT_GT(inkedCount, 20);
		}

		// At its own size every texel lands on one pixel; the rectangle added after it covers it.
		TEST_F(Direct3DOverlayTest, AnImageShowsItsPixelsAtItsPlaceInTheOverlaysOrder)
		{
			Testing::WriteBytes("texels.image",
				Testing::MakeImageFile(Testing::GetTexels(), Testing::TexelsWidth, Testing::TexelsHeight));
			cOverlayImage image;
			ASSERT_EQ(image.Load("texels.image"), Outcomes::Success);
			constexpr int Left = 10;
			constexpr int Top = 6;
			constexpr sPixel Over{90, 90, 90, 255};
			Renderer::sFrameData& frame = TakeRecordToFill();
			frame.clearColor = Testing::ToColor(Background);
			frame.overlay.AddImage(image, Left, Top, Testing::TexelsWidth, Testing::TexelsHeight);
			frame.overlay.AddRectangle(Left, Top, 1, 1, Testing::ToColor(Over));
			ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
			Renderer::DrawFrame();

			for (int y = 0; y < Testing::TexelsHeight; ++y)
			{
				for (int x = 0; x < Testing::TexelsWidth; ++x)
				{
					// Texels lie row by row from the top, so (x, y) is at y * TexelsWidth + x. The
					// exact comparison leaves no room for filtering between neighbours.
					const sPixel expected = x == 0 && y == 0
						? Over
						: Testing::GetTexels()[static_cast<size_t>(y * Testing::TexelsWidth + x)];
					EXPECT_EQ(ReadFromTop(Left + x, Top + y), expected) << "at " << x << ", " << y;
				}
			}
			// The first pixels past the right and bottom edges, where an image drawn one pixel too
			// large would show.
			EXPECT_EQ(ReadFromTop(Left + Testing::TexelsWidth, Top), Background);
			EXPECT_EQ(ReadFromTop(Left, Top + Testing::TexelsHeight), Background);
		}
	}
}
