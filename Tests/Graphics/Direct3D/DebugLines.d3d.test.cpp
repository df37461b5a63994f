// The debug lines drawn by Direct3D: segments in their vertex colour over the frame, through
// whatever depth the pairs left, and nothing once the record has been drawn.
#include "Direct3DFixture.h"

#include <Graphics/DebugLines.h>

#include <gtest/gtest.h>

namespace brenvik
{
	namespace
	{
		using Testing::sPixel;

		constexpr sPixel Background{40, 60, 80, 255};
		constexpr sPixel Red{255, 0, 0, 255};

		class Direct3DDebugLinesTest : public Testing::Direct3DFixture
		{
		protected:
			void SetUp() override
			{
				Direct3DFixture::SetUp();
				if (!HasFatalFailure())
				{
					ASSERT_EQ(Renderer::StartDebugLines({"data/shaders/vertex/standard.shader",
								  "data/shaders/debug/debuglines_fragment.shader"}),
						Outcomes::Success);
				}
			}

			void TearDown() override
			{
				Renderer::StopDebugLines();
				Direct3DFixture::TearDown();
			}

			// With the identity camera, world space is clip space.
			void DrawLines(void (*i_add)(Renderer::sDebugLines&))
			{
				Renderer::sFrameData& frame = TakeRecordToFill();
				frame.clearColor = Testing::ToColor(Background);
				frame.perFrame.viewTransform = {};
				frame.perFrame.projectionTransform = {};
				i_add(frame.debugLines);
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
			}

			// Columns whose pixel in one of the two middle rows is i_color.
			int CountMiddleColumns(const sPixel& i_color) const
			{
				int count = 0;
				for (int x = 0; x < Width; ++x)
				{
					count += ReadPixel(x, Height / 2 - 1) == i_color || ReadPixel(x, Height / 2) == i_color ? 1 : 0;
				}
				return count;
			}
		};

		TEST_F(Direct3DDebugLinesTest, ASegmentShowsInItsColourAcrossTheFrameAndIsGoneOnceDrawn)
		{
			DrawLines(
				[](Renderer::sDebugLines& io_lines) {
					io_lines.AddLine({-1.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.0f, 1.0f});
				});
			EXPECT_GE(CountMiddleColumns(Red), Width - 2);
			EXPECT_EQ(ReadPixel(Width / 2, 2), Background);
			EXPECT_EQ(ReadPixel(Width / 2, Height - 3), Background);

			DrawLines([](Renderer::sDebugLines&) {});
			EXPECT_EQ(CountMiddleColumns(Red), 0);
		}

		// A box's top and bottom edges: two rows of its colour, and inside it the frame shows through.
		TEST_F(Direct3DDebugLinesTest, ABoxShowsItsEdgesAndNotItsFaces)
		{
			DrawLines(
				[](Renderer::sDebugLines& io_lines) {
					io_lines.AddBox({0.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.25f}, {1.0f, 0.0f, 0.0f, 1.0f});
				});
			int redRows = 0;
			for (int y = 0; y < Height; ++y)
			{
				redRows += ReadPixel(Width / 2, y) == Red ? 1 : 0;
			}
			EXPECT_GE(redRows, 2);
			EXPECT_LE(redRows, 4);
			EXPECT_EQ(ReadPixel(Width / 2, Height / 2), Background);
		}
	}
}
