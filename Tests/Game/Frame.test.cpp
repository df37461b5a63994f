// The first frame the game draws, as the offscreen renderer shows it.
#include "GameFixture.h"

#include <GraphicsFixture.h>

#include <Graphics/Renderer.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		using Testing::GameFixture;

		// Where a world point lands, in pixels from the lower left of the drawing surface.
		void Project(const Renderer::sFrameData& i_frame, const Math::sVec3& i_point, const int i_width,
			const int i_height, float& o_x, float& o_y)
		{
			const float world[4] = {i_point.x, i_point.y, i_point.z, 1.0f};
			float camera[4] = {};
			float clip[4] = {};
			for (int row = 0; row < 4; ++row)
			{
				for (int column = 0; column < 4; ++column)
				{
					camera[row] += i_frame.perFrame.viewTransform.elements[column * 4 + row] * world[column];
				}
			}
			for (int row = 0; row < 4; ++row)
			{
				for (int column = 0; column < 4; ++column)
				{
					clip[row] += i_frame.perFrame.projectionTransform.elements[column * 4 + row] * camera[column];
				}
			}
			o_x = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(i_width);
			o_y = (clip[1] / clip[3] + 1.0f) * 0.5f * static_cast<float>(i_height);
		}
	}

	TEST_F(GameFixture, TheFirstFrameShowsTheBackgroundAtThreeCornersAndThePlayersTintOnThePlayer)
	{
		InitializeGame();
		Renderer::sFrameData& frame = TakeRecordToFill();
		m_game.SubmitRenderData(0.0f, 0.0f);
		float x = 0.0f;
		float y = 0.0f;
		Project(frame, m_probe.Player().entity.position, Width, Height, x, y);
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame();

		const Testing::sPixel background{84, 107, 158, 255};
		// The sky above, and the gap left of the first roof below; the lower right is the second roof.
		EXPECT_EQ(ReadPixel(0, 0), background);
		EXPECT_EQ(ReadPixel(0, Height - 1), background);
		EXPECT_EQ(ReadPixel(Width - 1, Height - 1), background);
		// The body's face towards the camera, tinted as the player is at creation.
		const Testing::sPixel player = ReadPixel(static_cast<GLint>(x), static_cast<GLint>(y));
		EXPECT_TRUE(Testing::IsNear(player, Testing::Tinted("playerairborne", 0.88f)))
			<< testing::PrintToString(player);
	}
}
