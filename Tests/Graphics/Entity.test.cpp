/*
 * Checks the motion of a rigid body and how entities and cameras feed the renderer. The motion
 * tests are plain arithmetic: Advance changes the state, while ExtrapolateTransform predicts a
 * transform and leaves the state alone. The entity tests follow reference counts, which start at 1
 * for the fixture's own hold and rise by one for an entity and by one for each submitted item. A
 * frame record must be taken before anything is submitted, and its items are released at the end
 * so that the counts fall back.
 */
#include <GraphicsFixture.h>

#include <Graphics/cEntity.h>
#include <Graphics/cOverflowReport.h>
#include <Graphics/Renderer.h>
#include <Graphics/sCamera.h>
#include <Math/sMatrix4.h>
#include <Math/sMotionState.h>

#include <Support/cLogCapture.h>

#include "../Math/ExpectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Math::sMatrix4;
		using Math::sQuaternion;
		using Math::sVec3;

		constexpr float Tolerance = 1e-5f;

		// The type is deduced from the first argument alone when the second is a braced list,
		// which lets callers write the expected value as plain numbers.
		template <typename t> void ExpectNear(const t& i_actual, const t& i_expected)
		{
			Testing::ExpectNear(i_actual, i_expected, Tolerance);
		}

		// Compares bytes rather than values, so it is stricter than a tolerance: even a change
		// from 0 to -0 would count.
		bool IsUnchanged(const sMotionState& i_before, const sMotionState& i_after)
		{
			return std::memcmp(&i_before, &i_after, sizeof(sMotionState)) == 0;
		}

		TEST(MotionStateTest, AStateStartsAtRestUprightAndSpinningNowhereAboutY)
		{
			const sMotionState state;
			ExpectNear(state.position, sVec3{});
			ExpectNear(state.velocity, sVec3{});
			ExpectNear(state.acceleration, sVec3{});
			// The real part comes first, so this is the identity rotation. The spin axis has unit
			// length although nothing spins yet, so setting spinRate alone is enough to turn a
			// fresh state about y.
			ExpectNear(state.orientation, {1.0f, 0.0f, 0.0f, 0.0f});
			ExpectNear(state.spinAxis, {0.0f, 1.0f, 0.0f});
			EXPECT_EQ(state.spinRate, 0.0f);
		}

		TEST(MotionStateTest, AdvanceMovesByTheOldVelocityThenSpeedsUp)
		{
			sMotionState state;
			state.position = {1.0f, 2.0f, 3.0f};
			state.velocity = {2.0f, 0.0f, -1.0f};
			state.acceleration = {0.0f, -10.0f, 4.0f};
			// Position uses the velocity from before the step: x is 1 + 2 * 0.5 = 2 and y stays 2.
			// Were the velocity updated first, y would be 2 - 5 * 0.5 = -0.5.
			state.Advance(0.5f);
			ExpectNear(state.position, {2.0f, 2.0f, 2.5f});
			ExpectNear(state.velocity, {2.0f, -5.0f, 1.0f});
		}

		TEST(MotionStateTest, AccelerationAloneMovesNothingInOneStepAndNothingInAPrediction)
		{
			sMotionState state;
			state.acceleration = {0.0f, -30.0f, 0.0f};
			const sMatrix4 predicted = state.ExtrapolateTransform(0.25f);
			// Elements 12 to 14 hold the translation.
			ExpectNear(sVec3{predicted.elements[12], predicted.elements[13], predicted.elements[14]}, sVec3{});
			// The step gives a speed of -30 * 0.1 = -3 but no movement yet; that speed would first
			// move the body in the next step.
			state.Advance(0.1f);
			ExpectNear(state.position, sVec3{});
			ExpectNear(state.velocity, {0.0f, -3.0f, 0.0f});
		}

		TEST(MotionStateTest, SpinTurnsAboutItsAxisWithTheCurrentOrientationOnTheLeft)
		{
			sMotionState state;
			// Already a quarter turn about x; then half a turn a second about y, for one second.
			state.orientation = Math::MakeRotation(std::numbers::pi_v<float> / 2.0f, {1.0f, 0.0f, 0.0f});
			state.spinRate = std::numbers::pi_v<float> / 2.0f;
			// One second at pi / 2 radians a second is an angle of pi / 2. Turns about x and y do
			// not commute, so the tilted start makes a product in the wrong order give a different
			// result.
			const sQuaternion expected = Math::Normalize(
				state.orientation * Math::MakeRotation(std::numbers::pi_v<float> / 2.0f, {0.0f, 1.0f, 0.0f}));
			// The prediction is taken before Advance, which changes the state it starts from. Both
			// must arrive at the same orientation.
			const sMatrix4 predicted = state.ExtrapolateTransform(1.0f);
			state.Advance(1.0f);
			ExpectNear(state.orientation, expected);
			ExpectNear(predicted, Math::MakeRigidTransform(expected, {}));
		}

		TEST(MotionStateTest, WithoutSpinTheOrientationIsOnlyRenormalised)
		{
			sMotionState state;
			// Deliberately not of unit length: normalising gives about (0.707, 0, 0, 0.707). Both
			// the step and the prediction must do this even though the spin rate is 0.
			state.orientation = {2.0f, 0.0f, 0.0f, 2.0f};
			const sQuaternion unit = Math::Normalize(state.orientation);
			const sMatrix4 predicted = state.ExtrapolateTransform(0.3f);
			state.Advance(1.0f / 60.0f);
			ExpectNear(state.orientation, unit);
			ExpectNear(predicted, Math::MakeRigidTransform(unit, {}));
		}

		TEST(MotionStateTest, APredictionUsesVelocityAndSpinAndChangesNothing)
		{
			sMotionState state;
			state.position = {1.0f, 2.0f, 3.0f};
			state.velocity = {4.0f, 0.0f, -2.0f};
			state.acceleration = {9.0f, 9.0f, 9.0f};
			state.spinAxis = {0.0f, 0.0f, 1.0f};
			state.spinRate = 2.0f;
			const sMotionState before = state;
			const sMatrix4 predicted = state.ExtrapolateTransform(0.5f);
			EXPECT_TRUE(IsUnchanged(before, state));
			// The angle is 2 * 0.5 = 1 radian, and the position is (1 + 4 * 0.5, 2, 3 - 2 * 0.5) =
			// (3, 2, 2). The acceleration of 9 on each axis is there to show up if the prediction
			// used it.
			ExpectNear(
				predicted, Math::MakeRigidTransform(Math::MakeRotation(1.0f, {0.0f, 0.0f, 1.0f}), {3.0f, 2.0f, 2.0f}));
		}

		TEST(MotionStateTest, ThePredictionForNoTimeIsTheCurrentPlaceExactly)
		{
			sMotionState state;
			state.position = {1.0f, 2.0f, 3.0f};
			state.velocity = {5.0f, 5.0f, 5.0f};
			state.spinRate = 3.0f;
			const sMatrix4 predicted = state.ExtrapolateTransform(0.0f);
			// Identity rotation with the position in elements 12 to 14. The comparison has no
			// tolerance, so velocity and spin must leave no rounding trace when the time is 0.
			const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
			for (int k = 0; k < 16; ++k)
			{
				EXPECT_EQ(predicted.elements[k], expected[k]) << "element " << k;
			}
		}

		TEST(MotionStateTest, AnEntityIsTheRigidBodyStateFollowedByItsTwoReferences)
		{
			// Both conditions are checked when compiling. Without virtual functions there is no
			// virtual destructor, so an entity must not be deleted through a pointer to its
			// sMotionState base.
			static_assert(std::is_base_of_v<sMotionState, cEntity>);
			static_assert(!std::is_polymorphic_v<cEntity>);
			const cEntity entity;
			EXPECT_EQ(entity.mesh, nullptr);
			EXPECT_EQ(entity.effect, nullptr);
		}

		class EntityTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				GraphicsFixture::SetUp();
				// A fatal assertion in the base setup returns only from that function, so without
				// this check the loads below would run on a failed fixture.
				if (HasFatalFailure())
				{
					return;
				}
				for (const char* const name : {"player", "crumble"})
				{
					cMesh* mesh = nullptr;
					ASSERT_EQ(cMesh::Load((std::string("data/meshes/") + name + ".meshbin").c_str(), mesh),
						Outcomes::Success);
					m_meshes.push_back(mesh);
				}
				m_first = m_meshes[0];
				m_second = m_meshes[1];
				m_roof = LoadTint("roof", 14);
				m_wall = LoadTint("wall", 14);
				ASSERT_TRUE(m_roof && m_wall);
				// Drops whatever the loads logged, since tests below require an empty log.
				m_log.Clear();
			}

			// These four are plain pointers that add no reference. The counts in the tests are
			// therefore one for the fixture's list plus whatever entities and frames hold.
			cMesh* m_first = nullptr;
			cMesh* m_second = nullptr;
			cEffect* m_roof = nullptr;
			cEffect* m_wall = nullptr;
			Testing::cLogCapture m_log;
		};

		TEST_F(EntityTest, SettingAMeshTakesTheNewReferenceAndGivesBackTheOld)
		{
			cEntity entity;
			entity.SetMesh(m_first);
			EXPECT_EQ(m_first->GetReferenceCount(), 2);
			// Setting the same mesh again must leave the count at 2: a rise would leak a
			// reference, and a fall would take away the fixture's.
			entity.SetMesh(m_first);
			EXPECT_EQ(m_first->GetReferenceCount(), 2);
			entity.SetMesh(m_second);
			EXPECT_EQ(entity.mesh, m_second);
			EXPECT_EQ(m_first->GetReferenceCount(), 1);
			EXPECT_EQ(m_second->GetReferenceCount(), 2);
			// Null is a valid argument and is how an entity lets go of its mesh.
			entity.SetMesh(nullptr);
			EXPECT_EQ(entity.mesh, nullptr);
			EXPECT_EQ(m_second->GetReferenceCount(), 1);
		}

		TEST_F(EntityTest, SettingAnEffectTakesTheNewReferenceAndGivesBackTheOld)
		{
			cEntity entity;
			entity.SetEffect(m_roof);
			entity.SetEffect(m_roof);
			EXPECT_EQ(m_roof->GetReferenceCount(), 2);
			entity.SetEffect(m_wall);
			EXPECT_EQ(entity.effect, m_wall);
			EXPECT_EQ(m_roof->GetReferenceCount(), 1);
			EXPECT_EQ(m_wall->GetReferenceCount(), 2);
			entity.SetEffect(nullptr);
			EXPECT_EQ(m_wall->GetReferenceCount(), 1);
		}

		// Load holds the only mesh reference beside the entity's own effect one; a failed load changes nothing.
		TEST_F(EntityTest, LoadingShowsTheMeshWithTheEffectAndAFailedLoadKeepsWhatItHad)
		{
			cEntity entity;
			ASSERT_EQ(entity.Load("data/meshes/player.meshbin", m_roof), Outcomes::Success);
			ASSERT_NE(entity.mesh, nullptr);
			// The reference made by loading passes to the entity with no second one taken. This
			// mesh is not in the fixture's list, so it lives only as long as the entity holds it.
			EXPECT_EQ(entity.mesh->GetReferenceCount(), 1) << "the entity's reference only";
			EXPECT_EQ(entity.effect, m_roof);
			EXPECT_EQ(m_roof->GetReferenceCount(), 2);
			const cMesh* const loaded = entity.mesh;

			// The mesh fails to load although the effect is valid. The count of 1 on m_wall shows
			// that the effect was not swapped in, or was at least not kept.
			EXPECT_TRUE(entity.Load("data/meshes/missing.meshbin", m_wall).Failed());
			EXPECT_EQ(entity.mesh, loaded);
			EXPECT_EQ(entity.effect, m_roof);
			EXPECT_EQ(m_wall->GetReferenceCount(), 1);
			EXPECT_FALSE(m_log.GetLines().empty()) << "the failed load says why";
		}

		TEST_F(EntityTest, AnEntityHoldingTheOnlyReferencesDestroysThemWhenItGoes)
		{
			// Mesh and effect leave the fixture's lists because their references are given back by
			// hand below. The last entries are also m_second and m_wall, so those two pointers
			// must not be used after the inner block.
			cMesh* const mesh = m_meshes.back();
			m_meshes.pop_back();
			cEffect* const effect = m_effects.back();
			m_effects.pop_back();
			// The OpenGL names are read now, because the objects that know them are gone when they
			// are needed.
			const GLuint program = static_cast<GLuint>(effect->GetPlatformProgram());
			const GLuint vertexBuffer = static_cast<GLuint>(mesh->GetPlatformVertexBuffer());
			{
				cEntity entity;
				entity.SetMesh(mesh);
				entity.SetEffect(effect);
				// The 1 that remains is the entity's, so the end of this block destroys both
				// objects.
				EXPECT_EQ(mesh->DecrementReferenceCount(), 1);
				EXPECT_EQ(effect->DecrementReferenceCount(), 1);
			}
			EXPECT_FALSE(glIsBuffer(vertexBuffer));
			// OpenGL keeps a deleted program alive while it is current, so this also depends on
			// the program not being bound.
			EXPECT_FALSE(glIsProgram(program));
		}

		TEST_F(EntityTest, SubmittingAddsThePairWithItsPredictedTransformAndAReferenceToEach)
		{
			cEntity entity;
			entity.position = {1.0f, 2.0f, 3.0f};
			entity.velocity = {2.0f, 0.0f, 0.0f};
			entity.SetMesh(m_first);
			entity.SetEffect(m_roof);
			// This record is the one that Submit fills, so it has to be taken first.
			Renderer::sFrameData& frame = TakeRecordToFill();
			entity.Submit(0.5f);
			ASSERT_EQ(frame.itemCount, 1);
			EXPECT_EQ(frame.items[0].mesh, m_first);
			EXPECT_EQ(frame.items[0].effect, m_roof);
			ExpectNear(frame.items[0].objectToWorld, entity.ExtrapolateTransform(0.5f));
			// The x position is predicted half a second ahead: 1 + 2 * 0.5 = 2.
			EXPECT_EQ(frame.items[0].objectToWorld.elements[12], 2.0f);
			// Three holders: the fixture, the entity and the frame's item. The frame needs its own
			// so that a pair outlives an entity that goes before the frame is drawn.
			EXPECT_EQ(m_first->GetReferenceCount(), 3);
			EXPECT_EQ(m_roof->GetReferenceCount(), 3);
			frame.ReleaseItems();
			EXPECT_TRUE(m_log.GetLines().empty());
		}

		// The default of 1 stretched every picture that is not square until the game copied the resolution in.
		TEST_F(EntityTest, ACameraTakesThePicturesAspectRatioUnlessItHasItsOwn)
		{
			sCamera camera;
			Renderer::sFrameData& frame = TakeRecordToFill();
			const float pictureAspect =
				static_cast<float>(Renderer::GetSurfaceWidth()) / static_cast<float>(Renderer::GetSurfaceHeight());
			// If the picture were square, the fallback for 0 could not be told apart from a camera
			// whose own ratio is 1.
			ASSERT_NE(pictureAspect, 1.0f);
			// 0 stands for no ratio of its own. 1 must be taken as a real choice and not as a
			// default to be replaced.
			for (const float own : {0.0f, 1.0f, 16.0f / 9.0f})
			{
				SCOPED_TRACE(own);
				camera.aspectRatio = own;
				camera.Submit(0.0f);
				ExpectNear(frame.perFrame.projectionTransform,
					Math::MakePerspectiveProjection(camera.verticalFieldOfView, own > 0.0f ? own : pictureAspect,
						camera.nearPlaneDistance, camera.farPlaneDistance));
			}
		}

		TEST_F(EntityTest, AnEntityWithoutAMeshOrAnEffectSubmitsNothingSilently)
		{
			cEntity meshOnly;
			meshOnly.SetMesh(m_first);
			cEntity effectOnly;
			effectOnly.SetEffect(m_roof);
			Renderer::sFrameData& frame = TakeRecordToFill();
			meshOnly.Submit(0.0f);
			effectOnly.Submit(0.0f);
			// Both halves are needed for a pair. The counts stay at 2, so a refused submission
			// takes no reference to the half that was there.
			EXPECT_EQ(frame.itemCount, 0);
			EXPECT_EQ(m_first->GetReferenceCount(), 2);
			EXPECT_EQ(m_roof->GetReferenceCount(), 2);
			EXPECT_TRUE(m_log.GetLines().empty());
		}

		// A game that overfills every frame writes the line once, and the count when the renderer stops.
		TEST_F(EntityTest, AFullFrameTakesNoReferenceAndLogsOnlyTheRunsFirstRejectedPair)
		{
			// A run of its own, whatever the tests before it dropped.
			Renderer::cOverflowReport::WriteCounts();
			// Cleared after WriteCounts, which may itself log what earlier tests dropped.
			m_log.Clear();
			cEntity entity;
			entity.SetMesh(m_first);
			entity.SetEffect(m_roof);
			Renderer::sFrameData& frame = TakeRecordToFill();
			// Each pass submits 102 pairs, of which 100 fit and 2 are rejected, so three passes
			// reject 3 * 2 = 6.
			for (int pass = 0; pass < 3; ++pass)
			{
				for (int i = 0; i < Renderer::MaxDrawItemCount + 2; ++i)
				{
					entity.Submit(0.0f);
				}
				EXPECT_EQ(frame.itemCount, 100);
				// The 2 are the fixture and the entity, the 100 the accepted items; the two
				// rejected pairs must add nothing.
				EXPECT_EQ(m_first->GetReferenceCount(), 2 + 100);
				EXPECT_EQ(m_roof->GetReferenceCount(), 2 + 100);
				// Empties the record and gives back its references, so the next pass starts from 0
				// items and a count of 2.
				frame.ReleaseItems();
			}
			EXPECT_EQ(m_first->GetReferenceCount(), 2);
			Renderer::cOverflowReport::WriteCounts();
			// Of the six rejections only the first writes a line of its own. The total follows
			// once, from the WriteCounts call above.
			EXPECT_EQ(m_log.GetLines(),
				(std::vector<std::string>{"Too many mesh/effect pairs were submitted for a single frame (max 100); the "
										  "extra pair was ignored",
					"Renderer: 6 mesh/effect pairs beyond a frame's 100 were ignored in this run"}));
		}
	}
}
