// The screen overlay on the offscreen renderer: text lands where its origin says, with the
// atlas's ink inside each glyph's box and the background outside; rectangles blend in order; a
// built image's pixels land at its rectangle in the overlay's order, stretched and tinted, and an
// image not loaded draws nothing and says so once.
#include "GraphicsFixture.h"

#include <Graphics/cFont.h>
#include <Graphics/cOverflowReport.h>
#include <Graphics/cOverlayImage.h>
#include <Graphics/ImageFile.h>
#include <Graphics/OpenGL/Overlay.gl.h>
#include <Graphics/Overlay.h>
#include <Graphics/sOverlay.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::Blend;
		using Testing::sPixel;

		// The frame is cleared to this before the overlay is drawn. Its three colour channels all
		// differ, so a mix-up of channels shows in a comparison.
		constexpr sPixel Background{40, 60, 80, 255};
		constexpr float PixelHeight = 20.0f;

		// Only the font path varies between callers. The shaders and the pixel height stay the
		// same, so a start that fails in the font test differs from a good one by its font alone.
		Renderer::sOverlayDescription Describe(const char* const i_fontPath)
		{
			return {i_fontPath, "data/shaders/overlay/overlay_vertex.shader",
				"data/shaders/overlay/overlay_fragment.shader", PixelHeight,
				"data/shaders/overlay/overlay_image_fragment.shader"};
		}

		// These must stay the size of the picture that GetTexels returns, because the tests write
		// those texels with this width and height and index them by this width.
		constexpr uint16_t ImageWidth = Testing::TexelsWidth;
		constexpr uint16_t ImageHeight = Testing::TexelsHeight;

		// One colour throughout, so stretching the image cannot change any pixel's colour,
		// whatever filter samples it. The width is widened to size_t before multiplying, since two
		// 16-bit values multiply as int, and 65535 x 65535 does not fit in one.
		std::vector<uint8_t> MakeImageBytes(const uint16_t i_width, const uint16_t i_height, const sPixel& i_color)
		{
			return Testing::MakeImageFile(std::vector<sPixel>(size_t{i_width} * i_height, i_color), i_width, i_height);
		}

		// A line counts once however often it holds the part. Matching a part rather than the
		// whole line lets a test ignore whatever surrounds the text it looks for.
		size_t CountLinesWith(const std::vector<std::string>& i_lines, const std::string& i_part)
		{
			return static_cast<size_t>(std::count_if(i_lines.begin(), i_lines.end(),
				[&](const std::string& i_line) { return i_line.find(i_part) != std::string::npos; }));
		}

		// Starts the overlay on top of the offscreen renderer for each test and stops it
		// afterwards. Tests draw through DrawOverlay and then read the finished frame back with
		// ReadFromTop.
		class OverlayTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				GraphicsFixture::SetUp();
				// A failed ASSERT in the base's SetUp returns only from that function, so this one
				// has to ask before it starts an overlay on a renderer that may not be there.
				if (!HasFatalFailure())
				{
					ASSERT_EQ(Renderer::StartOverlay(Describe("data/fonts/DejaVuSansMono.ttf")), Outcomes::Success);
				}
			}

			void TearDown() override
			{
				// The test of larger text switches the size back itself, but an ASSERT that fails
				// first would leave its body early. Resetting here keeps the choice from reaching
				// the next test.
				Renderer::SetOverlayTextLarger(false);
				// Undone in the reverse order of SetUp, the overlay while the renderer it was
				// started on still exists.
				Renderer::StopOverlay();
				GraphicsFixture::TearDown();
			}

			// Draws one whole frame holding just what i_fill adds. The fill runs to its end before
			// the record is marked as filled and drawn, all on the test's thread, so lambdas may
			// capture the test's locals by reference. A failing ASSERT in here leaves only this
			// helper: the test is marked as failed but its body goes on.
			template <typename tFill> void DrawOverlay(tFill&& i_fill)
			{
				Renderer::sFrameData& frame = TakeRecordToFill();
				frame.clearColor = Testing::ToColor(Background);
				i_fill(frame.overlay);
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
			}

			// Counting rows from the top, as the overlay places things.
			sPixel ReadFromTop(const int i_x, const int i_y) const { return ReadPixel(i_x, Height - 1 - i_y); }
		};

		TEST_F(OverlayTest, ATextRunLandsWhereItsOriginSaysWithTheAtlasInkInsideEachGlyphBox)
		{
			constexpr float Left = 3.0f;
			constexpr float Top = 5.0f;
			constexpr sPixel White{255, 255, 255, 255};
			const char* const text = "H1";
			// The origin is the top left of the line box, not the baseline: the pen starts at Left
			// and the line's top is Top.
			DrawOverlay([&](Renderer::sOverlay& io_overlay) { io_overlay.AddText(Left, Top, {1, 1, 1, 1}, text); });

			const cFont& font = Renderer::GetOverlayFont();
			int inkedCount = 0;
			for (int y = 0; y < Height; ++y)
			{
				for (int x = 0; x < Width; ++x)
				{
					// White here has to agree with the colour of 1, 1, 1, 1 given to AddText,
					// since the expected pixel is that colour blended over the background by the
					// atlas's ink.
					const sPixel expected = Testing::ExpectTextPixel(font, text, Left, Top, White, Background, x, y);
					const sPixel actual = ReadFromTop(x, y);
					// ASSERT rather than EXPECT, so a misplaced run reports its first wrong pixel
					// and not one message for nearly every pixel of the frame.
					ASSERT_TRUE(Testing::IsNear(actual, expected)) << "at " << x << ", " << y;
					// The background's red is 40 and the text's is 255, so a red above 200 takes
					// ink of about three quarters or more. Without this count, an atlas with no
					// ink would match its own empty expectation at every pixel.
					inkedCount += actual.r > 200 ? 1 : 0;
				}
			}
			EXPECT_GT(inkedCount, 20) << "the glyphs were drawn";
			cFont::sGlyphQuad first;
			float pen = Left;
			// The pen is passed by reference and moved on by the call, so it starts as a copy of
			// Left.
			ASSERT_TRUE(font.GetQuad('H', pen, Top, first));
			EXPECT_GE(first.top, Top) << "the ink is inside the line box";
			EXPECT_LE(first.bottom, Top + font.GetLineHeight());
		}

		// The measure is what the test of a caller's layout relies on: it must hold all the ink drawn.
		TEST_F(OverlayTest, AShrunkTextRunInksOnlyInsideItsMeasureWhichShrinksWithIt)
		{
			constexpr float Left = 3.0f;
			constexpr float Top = 5.0f;
			constexpr float Scale = 0.5f;
			const char* const text = "H1";
			// This record is never drawn. It only holds the two runs to measure, in the order they
			// were added: items[0] at full size, items[1] at half.
			Renderer::sOverlay runs;
			runs.AddText(Left, Top, {1, 1, 1, 1}, text);
			runs.AddText(Left, Top, {1, 1, 1, 1}, text, Scale);
			Renderer::sOverlayBounds full;
			Renderer::sOverlayBounds shrunk;
			ASSERT_TRUE(Renderer::MeasureOverlayText(runs.items[0], full));
			ASSERT_TRUE(Renderer::MeasureOverlayText(runs.items[1], shrunk));
			// A pixel of slack either way: a run 24 pixels wide may measure from 11 to 13 when
			// halved.
			EXPECT_NEAR(shrunk.right - shrunk.left, (full.right - full.left) * Scale, 1.0f);
			EXPECT_NEAR(shrunk.bottom - shrunk.top, (full.bottom - full.top) * Scale, 1.0f);
			// The box may begin up to a pixel left of the origin, but not above the line's top.
			EXPECT_GE(shrunk.left, Left - 1.0f);
			EXPECT_GE(shrunk.top, Top);

			DrawOverlay(
				[&](Renderer::sOverlay& io_overlay) {
					io_overlay.AddText(Left, Top, {1, 1, 1, 1}, text, Scale);
				});
			int inkedCount = 0;
			for (int y = 0; y < Height; ++y)
			{
				for (int x = 0; x < Width; ++x)
				{
					// Compared exactly, so even the faintest ink counts as drawn. A glyph's texels
					// without ink leave the background as it was and are skipped, so the measure
					// may be larger than the ink but not smaller.
					if (ReadFromTop(x, y) == Background)
					{
						continue;
					}
					++inkedCount;
					// A pixel is drawn when its centre lies in a glyph's box.
					const float centerX = static_cast<float>(x) + 0.5f;
					const float centerY = static_cast<float>(y) + 0.5f;
					// Left and top belong to the box, right and bottom do not. A box from 3.0 to
					// 8.5 holds the centres 3.5 to 7.5, which are pixels 3 to 7.
					EXPECT_TRUE(centerX >= shrunk.left && centerX < shrunk.right && centerY >= shrunk.top &&
						centerY < shrunk.bottom)
						<< "ink at " << x << ", " << y;
				}
			}
			// With no ink at all the loop above would check nothing and pass.
			EXPECT_GT(inkedCount, 5) << "the glyphs were drawn";
		}

		// The larger text size: the font's metrics and every run grow by its scale, and a record is drawn at the size
		// its runs were added at, whatever was chosen since.
		TEST_F(OverlayTest, LargerTextGrowsTheMetricsAndEveryRunAndARecordDrawsAtTheSizeItWasFilledAt)
		{
			constexpr float Left = 3.0f;
			constexpr float Top = 2.0f;
			constexpr float Scale = Renderer::OverlayLargerTextScale;
			const char* const text = "H1";
			const cFont& font = Renderer::GetOverlayFont();
			// Taken as plain numbers before the size changes, so the comparisons below have the
			// normal metrics whatever the switch does to the font behind the reference.
			const float lineHeight = font.GetLineHeight();
			const float advance = font.GetAdvance();
			Renderer::sOverlay runs;
			runs.AddText(Left, Top, {1, 1, 1, 1}, text);
			Renderer::sOverlayBounds normal;
			ASSERT_TRUE(Renderer::MeasureOverlayText(runs.items[0], normal));

			Renderer::SetOverlayTextLarger(true);
			const cFont& larger = Renderer::GetOverlayFont();
			// The line height is rounded up to a whole pixel while the advance is scaled as it is.
			// At a scale of 1.5, for example, a line height of 23 would become 34.5 and so 35.
			EXPECT_EQ(larger.GetLineHeight(), std::ceil(lineHeight * Scale));
			EXPECT_FLOAT_EQ(larger.GetAdvance(), advance * Scale);
			Renderer::sOverlayBounds grown;
			// The very item measured before is measured again and has to come out larger: the
			// measure goes by the size chosen at the time of the call, unlike the drawing below,
			// which goes by the size at the time of adding.
			ASSERT_TRUE(Renderer::MeasureOverlayText(runs.items[0], grown));
			EXPECT_NEAR(grown.right - grown.left, (normal.right - normal.left) * Scale, 1.0f);
			EXPECT_NEAR(grown.bottom - grown.top, (normal.bottom - normal.top) * Scale, 1.0f);

			DrawOverlay(
				[&](Renderer::sOverlay& io_overlay)
				{
					io_overlay.AddText(Left, Top, {1, 1, 1, 1}, text);
					// Switched back after the run is added but before the frame is drawn. A
					// renderer that looked up the size only when drawing would use the normal one
					// here, and the count of ink outside the normal box would stay at 0.
					Renderer::SetOverlayTextLarger(false);
				});
			int outsideNormal = 0;
			for (int y = 0; y < Height; ++y)
			{
				for (int x = 0; x < Width; ++x)
				{
					if (ReadFromTop(x, y) == Background)
					{
						continue;
					}
					const float centerX = static_cast<float>(x) + 0.5f;
					const float centerY = static_cast<float>(y) + 0.5f;
					EXPECT_TRUE(centerX >= grown.left && centerX < grown.right && centerY >= grown.top &&
						centerY < grown.bottom)
						<< "ink at " << x << ", " << y;
					// Ink right of or below the normal box can only come from the larger size, as
					// both runs start at the same origin.
					outsideNormal += centerX >= normal.right || centerY >= normal.bottom ? 1 : 0;
				}
			}
			EXPECT_GT(outsideNormal, 5) << "drawn at the larger size";
		}

		// A scale of 0 or below (or none at all) draws nothing, rather than text of a size no one meant.
		TEST_F(OverlayTest, ATextRunWithNoPositiveScaleHasNoInk)
		{
			Renderer::sOverlay runs;
			// Not-a-number is the awkward one: every ordered comparison with it is false, so a
			// check for scale <= 0 would let it through, where one for not (scale > 0) refuses it.
			for (const float scale : {0.0f, -1.0f, std::nanf("")})
			{
				runs.AddText(0.0f, 0.0f, {1, 1, 1, 1}, "H1", scale);
			}
			Renderer::sOverlayBounds bounds;
			for (uint8_t i = 0; i < runs.itemCount; ++i)
			{
				EXPECT_FALSE(Renderer::MeasureOverlayText(runs.items[i], bounds)) << runs.items[i].scale;
			}
		}

		TEST_F(OverlayTest, TheTextureIsTheAtlasInOneChannelOfEightBits)
		{
			const cFont& font = Renderer::GetOverlayFont();
			// Asks OpenGL itself what it holds, rather than the renderer's own record of what it
			// uploaded.
			glBindTexture(GL_TEXTURE_2D, OpenGL::GetOverlayAtlasTexture());
			GLint format = 0;
			GLint width = 0;
			GLint height = 0;
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
			EXPECT_EQ(format, GL_R8);
			// Both sizes are asserted before the texels are compared, because the comparison at
			// the end reads as many bytes from the font's atlas as the texture has texels and
			// would run past its end if the texture were larger.
			ASSERT_EQ(static_cast<uint32_t>(width), font.GetAtlasWidth());
			ASSERT_EQ(static_cast<uint32_t>(height), font.GetAtlasHeight());
			std::vector<uint8_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
			// OpenGL pads each row it writes to a multiple of 4 bytes by default, so a width of 10
			// would take 12 bytes a row and overrun the tightly packed vector. The default is put
			// back afterwards because the setting belongs to the context, not to this call.
			glPixelStorei(GL_PACK_ALIGNMENT, 1);
			glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
			glPixelStorei(GL_PACK_ALIGNMENT, 4);
			glBindTexture(GL_TEXTURE_2D, 0);
			EXPECT_TRUE(std::equal(texels.begin(), texels.end(), font.GetAtlas()));
		}

		TEST_F(OverlayTest, RectanglesBlendOverTheFrameInTheOrderTheyWereAdded)
		{
			DrawOverlay(
				[](Renderer::sOverlay& io_overlay)
				{
					// Red covers columns 0 to 31 and half-transparent blue 16 to 47, so columns 16
					// to 31 have both. The samples at 8, 24, 40 and 56 read red alone, both, blue
					// alone and neither.
					io_overlay.AddRectangle(0, 0, 32, 10, {1, 0, 0, 1});
					io_overlay.AddRectangle(16, 0, 32, 10, {0, 0, 1, 0.5f});
				});
			EXPECT_EQ(ReadFromTop(8, 5), (sPixel{255, 0, 0, 255}));
			// Blue at a half over red gives 128, 0, 128. Drawn the other way round, the opaque red
			// would hide the blue and leave 255, 0, 0. The blends are compared with a tolerance,
			// since halves such as 127.5 may round either way.
			EXPECT_TRUE(Testing::IsNear(ReadFromTop(24, 5), Blend({255, 0, 0, 255}, {0, 0, 255, 255}, 0.5f)));
			EXPECT_TRUE(Testing::IsNear(ReadFromTop(40, 5), Blend(Background, {0, 0, 255, 255}, 0.5f)));
			EXPECT_EQ(ReadFromTop(56, 5), Background);
			// Row 20 is below both rectangles, which are 10 high.
			EXPECT_EQ(ReadFromTop(8, 20), Background);
		}

		TEST_F(OverlayTest, CharactersOutsidePrintableAsciiShowAsAQuestionMark)
		{
			const cFont& font = Renderer::GetOverlayFont();
			cFont::sGlyphQuad expected;
			float pen = 0.0f;
			ASSERT_TRUE(font.GetQuad('?', pen, 0.0f, expected));
			// One from each side of the range: 0x7F comes right after the last printable
			// character, 0xC3 is negative where char is signed, and the newline comes before the
			// space. An index made by subtracting the first character without a check would leave
			// the glyph table for each.
			for (const char character : {'\x7F', '\xC3', '\n'})
			{
				cFont::sGlyphQuad quad;
				float otherPen = 0.0f;
				// Printed as a number, since none of these characters would show in a message.
				ASSERT_TRUE(font.GetQuad(character, otherPen, 0.0f, quad)) << int{character};
				// The same corner in the atlas means the same glyph, and the same pen afterwards
				// means the text behind it stays in step.
				EXPECT_EQ(quad.u0, expected.u0);
				EXPECT_EQ(quad.v0, expected.v0);
				EXPECT_EQ(otherPen, pen);
			}
		}

		TEST_F(OverlayTest, AMissingOrDamagedFontFailsTheStartWithItsLine)
		{
			// SetUp has already started an overlay with a good font, so it is stopped first and
			// each start below begins with none running.
			Renderer::StopOverlay();
			{
				// The stream is a temporary, closed at the end of the statement, so the text is on
				// disk before the font is loaded.
				std::ofstream("damaged.ttf") << "this is no font at all";
			}
			const struct
			{
				const char* path;
				std::string line;
			} cases[] = {
				{"data/fonts/missing.ttf",
					"Failed to load the font file data/fonts/missing.ttf: " +
						Testing::DescribeReadFailure("data/fonts/missing.ttf")},
				{"damaged.ttf", "Failed to load the font file damaged.ttf: it is not a TrueType font"},
			};
			for (const auto& failure : cases)
			{
				// A new capture for each case, so a line logged for one font cannot count for the
				// next.
				const Testing::cLogCapture capture;
				EXPECT_FALSE(Renderer::StartOverlay(Describe(failure.path)).Succeeded());
				const std::vector<std::string> lines = capture.GetLines();
				// The whole line must match here, not just a part of it, and it must come exactly
				// once.
				EXPECT_EQ(std::count(lines.begin(), lines.end(), failure.line), 1) << failure.line;
			}
		}

		// Adds two image files to the running overlay: one whose texels tell places apart, and one
		// of a single colour for tests where only the area or the tint matters.
		class OverlayImageTest : public OverlayTest
		{
		protected:
			void SetUp() override
			{
				OverlayTest::SetUp();
				// Written to the working directory under a relative name and overwritten for each
				// test, so no test depends on what another left there.
				Testing::WriteBytes(
					"texels.image", Testing::MakeImageFile(Testing::GetTexels(), ImageWidth, ImageHeight));
				Testing::WriteBytes("plain.image", MakeImageBytes(2, 2, {200, 100, 0, 255}));
			}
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
					// Reaches two pixels past the image on both sides but has the same height, so
					// the columns beside the image show Under while the rows above and below it
					// show the background.
					io_overlay.AddRectangle(Left - 2, Top, ImageWidth + 4, ImageHeight, Testing::ToColor(Under));
					io_overlay.AddImage(image, Left, Top, ImageWidth, ImageHeight);
					// Covers only the image's top right pixel, the one place where the loop below
					// expects Over instead of a texel.
					io_overlay.AddRectangle(Left + ImageWidth - 1, Top, 1, 1, Testing::ToColor(Over));
				});
			for (int y = 0; y < ImageHeight; ++y)
			{
				for (int x = 0; x < ImageWidth; ++x)
				{
					// Texels are stored row by row from the top, the way ReadFromTop counts, so an
					// image drawn upside down or mirrored fails here.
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
					// The tint turns 200, 100, 0 into 100, 100, 0 and the opaque alpha into a
					// half, which over the background comes to 70, 80, 40.
					io_overlay.AddImage(image, 30, 0, 20, 10, {0.5f, 1.0f, 1.0f, 0.5f});
				});
			// The first, a middle and the last row and column of a 20 x 10 rectangle. Column 20
			// and row 10, read after the loop, are the first ones outside it.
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
			// The log line expected below names this path, so a handle has to remember what it was
			// asked to load even when the load fails.
			EXPECT_FALSE(missing.Load("data/missing.image").Succeeded());
			cOverlayImage released;
			ASSERT_EQ(released.Load("plain.image"), Outcomes::Success);
			released.Release();
			// Started only after the failing load, so the lines examined are those that drawing
			// causes.
			const Testing::cLogCapture capture;
			// Several frames, since a line logged for each frame would look right after just one.
			for (int frame = 0; frame < 3; ++frame)
			{
				DrawOverlay(
					[&](Renderer::sOverlay& io_overlay)
					{
						io_overlay.AddImage(missing, 0, 0, 20, 10);
						io_overlay.AddImage(released, 20, 0, 20, 10);
					});
			}
			ExpectEveryPixel(Background);
			const std::vector<std::string> lines = capture.GetLines();
			EXPECT_EQ(CountLinesWith(
						  lines, "Renderer: the overlay image data/missing.image is not loaded, so it draws nothing"),
				1u);
			EXPECT_EQ(
				CountLinesWith(lines, "Renderer: the overlay image plain.image is not loaded, so it draws nothing"),
				1u);

			// The overlay's stop gives back every texture: the handle outliving it holds nothing, not even the place
			// an image loaded after the next start takes.
			cOverlayImage stopped;
			ASSERT_EQ(stopped.Load("plain.image"), Outcomes::Success);
			Renderer::StopOverlay();
			ASSERT_EQ(Renderer::StartOverlay(Describe("data/fonts/DejaVuSansMono.ttf")), Outcomes::Success);
			cOverlayImage next;
			// Loaded after the restart and before the stale handle is drawn. If a handle were
			// known by its place alone, the old one could now pass for loaded and show these
			// texels.
			ASSERT_EQ(next.Load("texels.image"), Outcomes::Success);
			EXPECT_FALSE(stopped.IsLoaded());
			DrawOverlay([&](Renderer::sOverlay& io_overlay) { io_overlay.AddImage(stopped, 0, 0, 20, 10); });
			ExpectEveryPixel(Background);
			// Releasing a handle whose texture is already gone must not free whatever took its
			// place since.
			stopped.Release();
			EXPECT_TRUE(next.IsLoaded()) << "the stale handle's release leaves the place's new image";
		}

		TEST_F(OverlayImageTest, AFramesImagesPastItsCapacityAndLoadsPastTheOverlaysAreRefusedWithALine)
		{
			cOverlayImage image;
			ASSERT_EQ(image.Load("plain.image"), Outcomes::Success);
			// Writes out and clears what earlier tests counted, before the capture starts. The
			// line about dropped images comes only the first time after that, so without this it
			// might already have been used up.
			Renderer::cOverflowReport::WriteCounts();
			const Testing::cLogCapture capture;
			// Static, so it outlives the test and keeps its items if the test is repeated in one
			// run. Clear makes each run start empty.
			static Renderer::sOverlay overlay;
			overlay.Clear();
			for (int i = 0; i < Renderer::MaxOverlayImageCount + 1; ++i)
			{
				overlay.AddImage(image, 0, 0, 1, 1);
			}
			EXPECT_EQ(overlay.imageCount, Renderer::MaxOverlayImageCount);
			EXPECT_EQ(CountLinesWith(capture.GetLines(), "at most 8 images; more were dropped"), 1u);

			std::vector<cOverlayImage> loaded(cOverlayImage::MaxLoadedCount);
			// Starts at 1 because the image above already holds one of the 32 places. The 31 loads
			// here fill the rest, and loaded[0] is then the one too many.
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
			// Clears the dropped image from the counts, so it does not turn up in the numbers
			// another test expects.
			Renderer::cOverflowReport::WriteCounts();
		}

		// Needs no fixture: it only fills a record and reads the log, and nothing is drawn.
		TEST(OverlayCapacity, AnItemPastTheCapacityIsDroppedWithOneLineTheFirstTimeAndCountedAtTheEnd)
		{
			static Renderer::sOverlay overlay;
			Renderer::cOverflowReport::WriteCounts();
			const Testing::cLogCapture capture;
			// 50 runs of 70 characters each: 48 are kept and cut to 64, 2 are dropped. The dropped
			// ones do not count as cut, which is why the last line expected below says 48 and not
			// 50.
			for (int i = 0; i < Renderer::MaxOverlayTextCount + 2; ++i)
			{
				overlay.AddText(0, 0, {}, std::string(70, 'x').c_str());
			}
			for (int i = 0; i < Renderer::MaxOverlayRectangleCount + 2; ++i)
			{
				overlay.AddRectangle(0, 0, 1, 1, {});
			}
			EXPECT_EQ(overlay.textCount, Renderer::MaxOverlayTextCount);
			EXPECT_EQ(overlay.rectangleCount, Renderer::MaxOverlayRectangleCount);
			EXPECT_EQ(overlay.items[0].length, Renderer::MaxOverlayTextLength);
			// Taken before the counts are written. Its size marks where the summary lines begin in
			// the later copy.
			const std::vector<std::string> lines = capture.GetLines();
			for (const char* const part : {"at most 48 text runs", "at most 32 rectangles", "at most 64 characters"})
			{
				EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
							  [part](const std::string& i_line) { return i_line.find(part) != std::string::npos; }),
					1)
					<< part;
			}
			Renderer::cOverflowReport::WriteCounts();
			const std::vector<std::string> all = capture.GetLines();
			std::vector<std::string> counts(all.begin() + static_cast<std::ptrdiff_t>(lines.size()), all.end());
			// Sorted so that the order in which the counts are written does not matter. The
			// expected list is in the order of its characters, where "2" comes before "48".
			std::sort(counts.begin(), counts.end());
			EXPECT_EQ(counts,
				(std::vector<std::string>{"Renderer: 2 overlay rectangles beyond a frame's 32 were dropped in this run",
					"Renderer: 2 overlay text runs beyond a frame's 48 were dropped in this run",
					"Renderer: 48 overlay text runs were cut to 64 characters in this run"}));
		}
	}
}
