// The first frame the game draws, as the offscreen renderer shows it.
#include "GameFixture.h"

#include <GraphicsFixture.h>

#include <Collision/cCollider.h>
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

	class FrameTest : public GameFixture
	{
	protected:
		// Draws the frame the game submits now, as the game's camera sees it.
		void DrawGameFrame()
		{
			TakeRecordToFill();
			m_game.SubmitRenderData(0.0f, 0.0f);
			ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
			Renderer::DrawFrame();
		}

		// How many pixels show the silhouette, inside and outside the player's outline on screen.
		void CountSilhouette(int& o_inside, int& o_outside) const
		{
			const Renderer::sFrameData& frame = *Renderer::s_frameBeingDrawn;
			const Math::sMatrix4 placed = m_probe.Player().entity.ExtrapolateTransform(0.0f);
			const Math::sVec3& half = m_probe.Player().collider->description.halfExtents;
			const auto project = [&](const float i_x, const float i_y)
			{
				return Testing::ProjectToScreen(frame.perFrame.viewTransform, frame.perFrame.projectionTransform,
					placed, {i_x, i_y, half.z}, Width, Height);
			};
			const Testing::sScreenPoint low = project(-half.x, -half.y);
			const Testing::sScreenPoint high = project(half.x, half.y);
			const Testing::sPixel silhouette = Testing::SilhouetteOver("player", {0, 0, 0, 255});
			o_inside = 0;
			o_outside = 0;
			for (GLint y = 0; y < Height; ++y)
			{
				for (GLint x = 0; x < Width; ++x)
				{
					if (!Testing::IsNear(ReadPixel(x, y), silhouette))
					{
						continue;
					}
					// A pixel is drawn when its centre is covered; a pixel of margin allows for the card's edge.
					const bool isInside = x + 0.5f >= low.x - 1.0f && x + 0.5f <= high.x + 1.0f &&
						y + 0.5f >= low.y - 1.0f && y + 0.5f <= high.y + 1.0f;
					++(isInside ? o_inside : o_outside);
				}
			}
		}
	};

	TEST_F(FrameTest, ThePlayerInTheShaftBehindTheHighRoofsFrontFaceShowsAsItsSilhouetteThereAlone)
	{
		InitializeGame();
		// Against the high roof's left face, the shaft's right wall, well below its top.
		const sLevelPiece& roof = m_probe.Piece(5);
		const Collision::sColliderDescription& wall = roof.collider->description;
		const float wallLeft = roof.entity.position.x + wall.center.x - wall.halfExtents.x;
		cPlayer& player = m_probe.Player();
		player.entity.position = {
			wallLeft - player.collider->description.halfExtents.x, roof.entity.position.y + wall.center.y, 0.0f};
		player.entity.velocity = {};
		m_probe.FollowPlayerWithCamera(1.0f);
		DrawGameFrame();
		int inside = 0;
		int outside = 0;
		CountSilhouette(inside, outside);
		EXPECT_GT(inside, 0) << "the hidden half of the player shows";
		EXPECT_EQ(outside, 0);
	}

	TEST_F(FrameTest, APlayerInTheOpenShowsNoSilhouette)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		DrawGameFrame();
		int inside = 0;
		int outside = 0;
		CountSilhouette(inside, outside);
		EXPECT_EQ(inside + outside, 0);
	}
}
