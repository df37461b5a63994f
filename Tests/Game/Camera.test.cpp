// The camera's follow step and what a frame hands to the renderer.
#include "GameFixture.h"

#include <Graphics/Renderer.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		using Testing::GameFixture;

		class CameraTest : public GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				// A fatal failure in the base SetUp returns only from there, so it has to be asked
				// for before the game is started.
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
			}

			float Element(const Math::sMatrix4& i_matrix, const int i_column, const int i_row) const
			{
				// Columns lie one after another, so column 3, row 0, the x of a translation, is
				// element 12.
				return i_matrix.elements[i_column * 4 + i_row];
			}
		};
	}

	TEST_F(CameraTest, EachStepClosesFiveSixtiethsOfTheDistanceAndGivesTheVelocityOfThatMove)
	{
		const sCamera& camera = m_probe.Camera();
		for (int step = 0; step < 30; ++step)
		{
			// A copy, because camera refers to the game's own camera, which Step moves.
			const Math::sVec3 old = camera.position;
			Step({Application::Keyboard::eKey::Right});
			// Taken after the step: the camera chases where the player is now, not where it was.
			const Math::sVec3 target = m_probe.Player().entity.position + Math::sVec3{2.5f, 2.0f, 13.0f};
			// A rate of 5 per second over a step of 1/60 s gives 1/12: from 12 units away the
			// camera moves 1.
			const float k = 5.0f / 60.0f;
			EXPECT_FLOAT_EQ(camera.position.x, (target.x - old.x) * k + old.x) << step;
			EXPECT_FLOAT_EQ(camera.position.y, (target.y - old.y) * k + old.y) << step;
			EXPECT_FLOAT_EQ(camera.position.z, (target.z - old.z) * k + old.z) << step;
			// Multiplying the difference of two close floats by 60 enlarges their rounding error,
			// hence the wider tolerance.
			EXPECT_NEAR(camera.velocity.x, (camera.position.x - old.x) * 60.0f, 1e-3f) << step;
			EXPECT_NEAR(camera.velocity.y, (camera.position.y - old.y) * 60.0f, 1e-3f) << step;
		}
		// A quaternion holds half the angle, so this is a turn of -0.1 radians about x, a slight
		// look downwards.
		EXPECT_FLOAT_EQ(camera.orientation.w, std::cos(-0.05f));
		EXPECT_FLOAT_EQ(camera.orientation.x, std::sin(-0.05f));
	}

	TEST_F(CameraTest, AStepOfAFifthOfASecondPutsTheCameraOnItsTarget)
	{
		// 5 times 0.2 is 1, the whole distance in one step.
		m_game.StepSimulation(0.2f);
		const Math::sVec3& player = m_probe.Player().entity.position;
		EXPECT_FLOAT_EQ(m_probe.Camera().position.x, player.x + 2.5f);
		EXPECT_FLOAT_EQ(m_probe.Camera().position.y, player.y + 2.0f);
		EXPECT_FLOAT_EQ(m_probe.Camera().position.z, player.z + 13.0f);
	}

	TEST_F(CameraTest, AFrameHasTheBackgroundTheProjectionTheExtrapolatedViewAndThirtyTwoEntitiesThenTheSilhouette)
	{
		// Ten steps of running give the player and the camera a velocity, without which the
		// extrapolation would not show.
		Step({Application::Keyboard::eKey::Right}, 10);
		const float ahead = 0.01f;
		m_game.SubmitRenderData(0.0f, ahead);
		const Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		EXPECT_FLOAT_EQ(frame.clearColor.r, 0.33f);
		EXPECT_FLOAT_EQ(frame.clearColor.g, 0.42f);
		EXPECT_FLOAT_EQ(frame.clearColor.b, 0.62f);
		EXPECT_FLOAT_EQ(frame.clearColor.a, 1.0f);

		const Math::sMatrix4& projection = frame.perFrame.projectionTransform;
		// The vertical angle is 45 degrees, which makes s about 2.414.
		const float s = 1.0f / std::tan(0.7853982f / 2.0f);
		// The picture's own shape, whatever it is.
		const float aspect =
			static_cast<float>(Renderer::GetSurfaceWidth()) / static_cast<float>(Renderer::GetSurfaceHeight());
		// Written column by column. Depth runs from 0 at the near plane, 0.1 away, to 1 at the far
		// plane, 100 away: at z = -100 the third row gives 100, and so does w.
		const float expected[4][4] = {{s / aspect, 0, 0, 0}, {0, s, 0, 0}, {0, 0, 100.0f / (0.1f - 100.0f), -1},
			{0, 0, 0.1f * 100.0f / (0.1f - 100.0f), 0}};
		for (int column = 0; column < 4; ++column)
		{
			for (int row = 0; row < 4; ++row)
			{
				EXPECT_NEAR(Element(projection, column, row), expected[column][row], 1e-5f) << column << ", " << row;
			}
		}

		// The view maps where the camera will be a moment after the step to the origin.
		const sCamera& camera = m_probe.Camera();
		const Math::sMatrix4 view = frame.perFrame.viewTransform;
		const Math::sVec3 eye = camera.position +
			Math::sVec3{camera.velocity.x * ahead, camera.velocity.y * ahead, camera.velocity.z * ahead};
		for (int row = 0; row < 3; ++row)
		{
			const float mapped = Element(view, 0, row) * eye.x + Element(view, 1, row) * eye.y +
				Element(view, 2, row) * eye.z + Element(view, 3, row);
			EXPECT_NEAR(mapped, 0.0f, 1e-4f) << row;
		}

		// Fatal, because the checks below read up to items[32].
		ASSERT_EQ(frame.itemCount, 33u);
		const cEntity& player = m_probe.Player().entity;
		const Renderer::sDrawItem& last = frame.items[31];
		EXPECT_EQ(last.mesh, player.mesh);
		EXPECT_EQ(last.effect, player.effect);
		// Drawn where its velocity takes it after the time since the step.
		EXPECT_NEAR(Element(last.objectToWorld, 3, 0), player.position.x + player.velocity.x * ahead, 1e-5f);
		EXPECT_EQ(frame.items[30].effect, m_probe.Effect(eTint::Goal));
		// The player's outline comes last, where the player is drawn.
		EXPECT_EQ(frame.items[32].mesh, m_probe.Outline().mesh);
		EXPECT_EQ(frame.items[32].effect, m_probe.SilhouetteEffect(eSilhouette::Player));
		// Compared with the drawn player rather than with its position, as both are extrapolated.
		EXPECT_FLOAT_EQ(Element(frame.items[32].objectToWorld, 3, 0), Element(last.objectToWorld, 3, 0));
		EXPECT_EQ(frame.items[0].effect, m_probe.Effect(eTint::Roof));
		EXPECT_EQ(frame.items[7].effect, m_probe.Effect(eTint::Brick));
	}
}
