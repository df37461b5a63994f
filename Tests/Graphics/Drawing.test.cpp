// What the renderer draws, read back from the offscreen surface: meshes built from sources as
// the asset builder builds them, with the game's built tint effects.
#include "GraphicsFixture.h"
#include "TintPalette.h"

#include <AssetBuilder/BuildMesh.h>
#include <Graphics/cEntity.h>
#include <Graphics/cPipelineState.h>
#include <Graphics/OpenGL/Renderer.gl.h>
#include <Math/sMatrix4.h>

#include <Support/cLogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Assets::FaceShades;
		using Testing::IsNear;
		using Testing::sPixel;
		using Testing::Tinted;

		constexpr uint8_t Solid = StateBits::DepthTest | StateBits::DepthWrite | StateBits::NoCulling;
		constexpr uint8_t Plain = 0;

		// A thin white card facing the camera, 2 * i_halfWidth wide and 2 * i_halfHeight tall.
		std::string MakeCardSource(const float i_halfWidth, const float i_halfHeight)
		{
			// The 0.01 is a half extent too, so the front face lies at z = 0.01, which is where
			// ProjectCard puts its corners.
			return "return { boxes = { { halfExtents = { " + std::to_string(i_halfWidth) + ", " +
				std::to_string(i_halfHeight) + ", 0.01 } } } }";
		}

		// Edges in screen pixels, counted from the lower left as glReadPixels counts them.
		struct sRectangle
		{
			float left;
			float bottom;
			float right;
			float top;
		};

		class DrawingTest : public Testing::GraphicsFixture
		{
		protected:
			void SetUp() override
			{
				GraphicsFixture::SetUp();
				// Drops the lines the set-up logged, so a test that compares the log sees only
				// what it caused itself.
				m_log.Clear();
				sMotionState camera;
				camera.position = {0.0f, 0.0f, 3.0f};
				m_cameraView = Math::InvertRigidTransform(camera.ExtrapolateTransform(0.0f));
				m_cameraProjection = Math::MakePerspectiveProjection(
					std::numbers::pi_v<float> / 3.0f, static_cast<float>(Width) / Height, 1.0f, 20.0f);
			}

			// The pixels whose centres lie inside i_rectangle by a pixel have i_inside; those outside it by a pixel
			// have the sky.
			void ExpectRectangle(const sRectangle& i_rectangle, const sPixel& i_inside) const
			{
				std::vector<sPixel> pixels(static_cast<size_t>(Width) * Height);
				glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
				size_t insideCount = 0;
				for (int y = 0; y < Height; ++y)
				{
					for (int x = 0; x < Width; ++x)
					{
						// A pixel is judged by its centre. With a left edge at 32.9, centres
						// between 31.9 and 33.9 are not checked, because rounding at an edge can
						// go either way. Further in a pixel must have the card's colour, and
						// further out exactly the sky's.
						const float centreX = x + 0.5f;
						const float centreY = y + 0.5f;
						const sPixel& pixel = pixels[static_cast<size_t>(y) * Width + x];
						if (centreX > i_rectangle.left + 1 && centreX < i_rectangle.right - 1 &&
							centreY > i_rectangle.bottom + 1 && centreY < i_rectangle.top - 1)
						{
							++insideCount;
							EXPECT_PRED3(IsNear, pixel, i_inside, 2) << "inside at " << x << ", " << y;
						}
						else if (centreX < i_rectangle.left - 1 || centreX > i_rectangle.right + 1 ||
							centreY < i_rectangle.bottom - 1 || centreY > i_rectangle.top + 1)
						{
							EXPECT_EQ(pixel, Sky) << "outside at " << x << ", " << y;
						}
					}
				}
				EXPECT_GT(insideCount, 20u) << "the rectangle is too small to show anything";
			}

			// The screen rectangle the four corners of the card's front face span.
			sRectangle ProjectCard(
				const Math::sMatrix4& i_objectToWorld, const float i_halfWidth, const float i_halfHeight) const
			{
				// The limits start inverted, so that the first corner replaces all four of them.
				sRectangle rectangle{1e9f, 1e9f, -1e9f, -1e9f};
				for (const float x : {-i_halfWidth, i_halfWidth})
				{
					for (const float y : {-i_halfHeight, i_halfHeight})
					{
						const Testing::sScreenPoint point = Project(i_objectToWorld, {x, y, 0.01f});
						rectangle = {std::min(rectangle.left, point.x), std::min(rectangle.bottom, point.y),
							std::max(rectangle.right, point.x), std::max(rectangle.top, point.y)};
					}
				}
				return rectangle;
			}

			sPixel ReadCentre() const { return ReadPixel(Width / 2, Height / 2); }

			// Cards near the near plane, halfway and near the far plane leave the depth the projection gives them.
			void ExpectProjectedDepths()
			{
				cMesh* const card = BuildAndLoadMesh("card", MakeCardSource(20.0f, 20.0f));
				cEffect* const tint = LoadTint("brick", Solid);
				ASSERT_TRUE(card && tint);
				float previous = 0.0f;
				// The front faces are 1.09, 9.99 and 19.49 units from the camera, between the near
				// plane at 1 and the far plane at 20. Depth is 20 / 19 * (1 - 1 / distance), which
				// gives about 0.087, 0.947 and 0.999.
				for (const float z : {1.9f, -7.0f, -16.5f})
				{
					cEntity entity;
					entity.position = {0.0f, 0.0f, z};
					entity.SetMesh(card);
					entity.SetEffect(tint);
					DrawEntities(m_cameraView, m_cameraProjection, {&entity});
					const float expected = Project(entity.ExtrapolateTransform(0.0f), {0.0f, 0.0f, 0.01f}).depth;
					EXPECT_NEAR(ReadDepth(Width / 2, Height / 2), expected, 1e-5f) << "at z " << z;
					// The predictions must rise with distance as well, so a projection that gave
					// one depth for all three could not pass by agreeing with the surface.
					EXPECT_GT(expected, previous);
					previous = expected;
				}
				EXPECT_GT(previous, 0.99f);
			}

			Math::sMatrix4 m_cameraView;
			Math::sMatrix4 m_cameraProjection;
			Testing::cLogCapture m_log;
		};

		TEST_F(DrawingTest, AMeshAppearsWhereItsTransformAndTheCameraPutItInItsTint)
		{
			cMesh* const card = BuildAndLoadMesh("card", MakeCardSource(1.2f, 0.5f));
			cEffect* const roof = LoadTint("roof", Solid);
			ASSERT_TRUE(card && roof);
			// Turned a quarter about z, so that it stands tall, and drawn a quarter second along its velocity.
			cEntity entity;
			entity.position = {0.1f, 0.1f, 0.0f};
			entity.velocity = {2.0f, 0.0f, 0.0f};
			entity.orientation = Math::MakeRotation(std::numbers::pi_v<float> / 2.0f, {0.0f, 0.0f, 1.0f});
			entity.SetMesh(card);
			entity.SetEffect(roof);
			DrawEntities(m_cameraView, m_cameraProjection, {&entity}, 0.25f);

			// A quarter second at 2 units a second moves the card from x = 0.1 to 0.6. Turned, it
			// is 1 wide, so it spans x from 0.1 to 1.1, about pixels 32.9 to 42.2. Without the
			// movement its left edge would be near 28.3, which the check against the middle of the
			// screen would catch.
			const sRectangle expected = ProjectCard(entity.ExtrapolateTransform(0.25f), 1.2f, 0.5f);
			EXPECT_LT(expected.right - expected.left, expected.top - expected.bottom);
			EXPECT_GT(expected.left, Width / 2.0f);
			ExpectRectangle(expected, Tinted("roof", FaceShades.front));
		}

		TEST_F(DrawingTest, DepthRunsFrom0AtTheNearPlaneTo1AtTheFarPlane)
		{
			// OpenGL takes clip depth from -1 to 1 unless clip control sets it to 0 to 1, the
			// range this projection gives. Without clip control this test would only repeat the
			// one below.
			ASSERT_TRUE(OpenGL::IsDepthRangeZeroToOne()) << "this driver has no clip control";
			ExpectProjectedDepths();
		}

		// A driver without clip control, where the vertex shader remaps depth itself.
		class NoClipControlTest : public DrawingTest
		{
		protected:
			void SetUp() override
			{
				// Both variables must be in place before DrawingTest::SetUp, since Mesa reads them
				// when the driver is set up. Clip control is part of OpenGL from 4.5 on, so the
				// version is held at 3.3 as well as the extension taken away.
				setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
				setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_clip_control", 1);
				DrawingTest::SetUp();
				if (!HasFatalFailure() && OpenGL::IsDepthRangeZeroToOne())
				{
					GTEST_SKIP() << "the driver was set up before this test could take its clip control away";
				}
			}

			void TearDown() override
			{
				DrawingTest::TearDown();
				// Cleared again so that later tests in this process do not inherit the reduced
				// driver.
				unsetenv("MESA_GL_VERSION_OVERRIDE");
				unsetenv("MESA_EXTENSION_OVERRIDE");
			}
		};

		TEST_F(NoClipControlTest, TheVertexShaderGivesTheSameDepthsItself)
		{
			ExpectProjectedDepths();
		}

		TEST_F(DrawingTest, EveryTintShowsItsOwnColourAndThePulsingOnesFollowTheClock)
		{
			cMesh* const card = BuildAndLoadMesh("card", MakeCardSource(3.0f, 3.0f));
			ASSERT_TRUE(card);
			ASSERT_EQ(std::size(Testing::Tints), 20u);
			for (const Testing::sTint& tint : Testing::Tints)
			{
				cEntity entity;
				entity.SetMesh(card);
				entity.SetEffect(LoadTint(tint.name, Solid));
				m_systemSeconds = 0.0f;
				DrawEntities(m_cameraView, m_cameraProjection, {&entity});
				EXPECT_PRED3(IsNear, ReadCentre(), Tinted(tint.name, FaceShades.front), 2) << tint.name;
				// A quarter of a second is the top of the swing.
				m_systemSeconds = 0.25f;
				DrawEntities(m_cameraView, m_cameraProjection, {&entity});
				EXPECT_PRED3(IsNear, ReadCentre(), Tinted(tint.name, FaceShades.front, 1.0f), 2) << tint.name;
			}
		}

		// Two cards, the near one left of the far one so that each has pixels of its own.
		class OverlapTest : public DrawingTest
		{
		protected:
			void SetUp() override
			{
				DrawingTest::SetUp();
				cMesh* const card = BuildAndLoadMesh("card", MakeCardSource(1.0f, 1.0f));
				ASSERT_TRUE(card);
				// On screen the near card spans about columns 16.4 to 38.7 and the far one 27.2 to
				// 43.1, so both cover the middle column, 32.
				m_near.position = {-0.4f, 0.0f, 0.5f};
				m_far.position = {0.4f, 0.0f, -0.5f};
				m_near.SetMesh(card);
				m_far.SetMesh(card);
			}

			void UseBits(const uint8_t i_bits)
			{
				m_near.SetEffect(LoadTint("gateclosed", i_bits));
				m_far.SetEffect(LoadTint("movermoving", i_bits));
			}

			// Column 20 lies left of the far card, and column 41, read below, lies right of the
			// near one.
			sPixel ReadOnlyNear() const { return ReadPixel(Width / 2 - 12, Height / 2); }
			sPixel ReadOnlyFar() const { return ReadPixel(Width / 2 + 9, Height / 2); }

			cEntity m_near;
			cEntity m_far;
		};

		TEST_F(OverlapTest, WithTheDepthTestTheNearerMeshHidesTheFartherInEitherOrder)
		{
			UseBits(Solid);
			const sPixel nearColor = Tinted("gateclosed", FaceShades.front);
			const sPixel farColor = Tinted("movermoving", FaceShades.front);
			// With the near card first, the far one must be rejected at the middle; with the far
			// card first, it must be overwritten. The pixel only the far card covers shows that it
			// was drawn at all.
			for (const bool isNearFirst : {true, false})
			{
				if (isNearFirst)
				{
					DrawEntities(m_cameraView, m_cameraProjection, {&m_near, &m_far});
				}
				else
				{
					DrawEntities(m_cameraView, m_cameraProjection, {&m_far, &m_near});
				}
				EXPECT_PRED3(IsNear, ReadCentre(), nearColor, 2) << "near first: " << isNearFirst;
				EXPECT_PRED3(IsNear, ReadOnlyNear(), nearColor, 2);
				EXPECT_PRED3(IsNear, ReadOnlyFar(), farColor, 2);
			}
		}

		// The renderer leaves out calls that repeat what it bound earlier in the same frame; a frame must not
		// trust what it bound in the one before.
		TEST_F(OverlapTest, StateChangedBetweenFramesIsSetAgainByTheNextFrame)
		{
			UseBits(Solid);
			const sPixel nearColor = Tinted("gateclosed", FaceShades.front);
			DrawEntities(m_cameraView, m_cameraProjection, {&m_near, &m_far});
			ASSERT_PRED3(IsNear, ReadCentre(), nearColor, 2);
			// These calls go straight to OpenGL, behind the renderer's back. If the next frame
			// relied on what it remembered, it would draw with no program or vertex array bound,
			// and with the depth test off the far card, drawn last, would cover the middle.
			glDisable(GL_DEPTH_TEST);
			glDepthMask(GL_FALSE);
			glUseProgram(0);
			glBindVertexArray(0);
			DrawEntities(m_cameraView, m_cameraProjection, {&m_near, &m_far});
			EXPECT_PRED3(IsNear, ReadCentre(), nearColor, 2);
			EXPECT_PRED3(IsNear, ReadOnlyFar(), Tinted("movermoving", FaceShades.front), 2);
		}

		TEST_F(OverlapTest, WithoutTheDepthTestTheLaterMeshIsDrawnOver)
		{
			UseBits(Plain);
			DrawEntities(m_cameraView, m_cameraProjection, {&m_near, &m_far});
			EXPECT_PRED3(IsNear, ReadCentre(), Tinted("movermoving", FaceShades.front), 2);
			// The reverse order must give the other colour, which shows that the order decides and
			// not the distance.
			DrawEntities(m_cameraView, m_cameraProjection, {&m_far, &m_near});
			EXPECT_PRED3(IsNear, ReadCentre(), Tinted("gateclosed", FaceShades.front), 2);
			// And nothing wrote depth: the surface still holds the cleared 1.
			EXPECT_FLOAT_EQ(ReadDepth(Width / 2, Height / 2), 1.0f);
		}

		TEST_F(DrawingTest, BackFacesAreCulledUnlessTheEffectDrawsBothSidesAndFrontsAreClockwise)
		{
			// With no camera, positions are clip space: x to the right, y up, as the screen shows them.
			const std::vector<sMeshVertex> corners = {{-0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
			// The corners run bottom left, top, bottom right, which is clockwise with y up. The
			// indices {0, 2, 1} walk the same triangle the other way round.
			cMesh* const clockwise = LoadMeshBytes("clockwise.meshbin", Testing::MakeMeshFile(corners, {0, 1, 2}));
			cMesh* const counterClockwise =
				LoadMeshBytes("counterclockwise.meshbin", Testing::MakeMeshFile(corners, {0, 2, 1}));
			ASSERT_TRUE(clockwise && counterClockwise);
			struct sCase
			{
				cMesh* mesh;
				uint8_t bits;
				bool isDrawn;
			};
			// The last row shows that the reversed triangle can be drawn, so the sky expected in
			// the second row comes from culling alone.
			const sCase cases[] = {
				{clockwise, Plain, true},
				{counterClockwise, Plain, false},
				{clockwise, StateBits::NoCulling, true},
				{counterClockwise, StateBits::NoCulling, true},
			};
			for (const sCase& drawn : cases)
			{
				cEntity triangle;
				triangle.SetMesh(drawn.mesh);
				triangle.SetEffect(LoadTint("checkpointactive", drawn.bits));
				DrawEntities(Math::sMatrix4{}, Math::sMatrix4{}, {&triangle});
				EXPECT_EQ(ReadCentre(), drawn.isDrawn ? Tinted("checkpointactive", 1.0f) : Sky)
					<< (drawn.mesh == clockwise ? "clockwise" : "counter-clockwise") << ", bits " << int{drawn.bits};
			}
		}

		TEST_F(DrawingTest, ABuiltBoxShowsItsOutsideWhenBackFacesAreCulled)
		{
			cMesh* const box = BuildAndLoadMesh("box", "return { boxes = { { halfExtents = { 1, 1, 1 } } } }");
			ASSERT_TRUE(box);
			// Looking straight down at the top: without the depth test only culling keeps the bottom away.
			sMotionState camera;
			camera.position = {0.0f, 5.0f, 0.0f};
			// A turn of -90 degrees about x points the camera's negative z axis down negative y.
			// The box's top is then 4 units away and its bottom 6.
			camera.orientation = Math::MakeRotation(-std::numbers::pi_v<float> / 2.0f, {1.0f, 0.0f, 0.0f});
			cEntity entity;
			entity.SetMesh(box);
			// Were the box wound inside out, its top would be culled and the inner side of its
			// bottom would show in the bottom's shade.
			entity.SetEffect(LoadTint("wall", Plain));
			DrawEntities(Math::InvertRigidTransform(camera.ExtrapolateTransform(0.0f)), m_cameraProjection, {&entity});
			EXPECT_PRED3(IsNear, ReadCentre(), Tinted("wall", FaceShades.top), 2);
		}

		TEST_F(DrawingTest, The101stSubmissionOfAFrameIsIgnoredAndLoggedAndTheFirst100AreDrawn)
		{
			// One pixel each: with no camera, positions are clip space.
			const float halfWidth = 0.4f * 2.0f / Width;
			// Clip space is 2 units across, so a pixel is 2 / 64 = 0.03125 wide. A dot of 2 *
			// 0.0125 = 0.025 covers 0.8 of that around the pixel's centre and stays off the
			// neighbours; the height works the same way.
			const float halfHeight = 0.4f * 2.0f / Height;
			cMesh* const dot = BuildAndLoadMesh("dot",
				"return { boxes = { { halfExtents = { " + std::to_string(halfWidth) + ", " +
					std::to_string(halfHeight) + ", 0.01 } } } }");
			// The same shape, but a mesh of its own, so that its reference count shows whether the
			// refused pair took a reference.
			cMesh* const extraDot = BuildAndLoadMesh("extra",
				"return { boxes = { { halfExtents = { " + std::to_string(halfWidth) + ", " +
					std::to_string(halfHeight) + ", 0.01 } } } }");
			cEffect* const tint = LoadTint("playergrounded", Solid);
			cEffect* const extraTint = LoadTint("goal", Solid);
			ASSERT_TRUE(dot && extraDot && tint && extraTint);
			const auto toClip = [](const int i_pixel, const int i_size)
			{
				// Gives the clip position of a pixel's centre: pixel 2 of 64 is at 2.5 * 2 / 64 -
				// 1 = -0.921875.
				return (i_pixel + 0.5f) * 2.0f / i_size - 1.0f;
			};
			const auto pixelOf = [](const int i_index)
			{
				// Ten dots to a row, three pixels apart: index 37 gives (23, 11) and index 99
				// gives (29, 29). The extra dot's pixel, (50, 16), is well clear of this grid.
				return std::array<int, 2>{2 + i_index % 10 * 3, 2 + i_index / 10 * 3};
			};

			std::vector<cEntity> entities(101);
			for (int i = 0; i < 101; ++i)
			{
				const std::array<int, 2> pixel = i < 100 ? pixelOf(i) : std::array<int, 2>{50, 16};
				entities[i].position = {toClip(pixel[0], Width), toClip(pixel[1], Height), 0.5f};
				entities[i].SetMesh(i < 100 ? dot : extraDot);
				entities[i].SetEffect(i < 100 ? tint : extraTint);
			}
			Renderer::sFrameData& frame = TakeRecordToFill();
			frame.clearColor = Testing::ToColor(Sky);
			// This test fills the record itself and not through DrawEntities, so it sets both
			// transforms to the identity here.
			frame.perFrame.viewTransform = {};
			frame.perFrame.projectionTransform = {};
			for (const cEntity& entity : entities)
			{
				entity.Submit(0.0f);
			}
			EXPECT_EQ(frame.itemCount, 100);
			EXPECT_EQ(extraDot->GetReferenceCount(), 2) << "the fixture's and the entity's, none for the frame";
			// One reference for the fixture, 100 for the entities and 100 for the items waiting in
			// the frame.
			EXPECT_EQ(dot->GetReferenceCount(), 1 + 100 + 100);
			EXPECT_EQ(m_log.GetLines(),
				std::vector<std::string>{"Too many mesh/effect pairs were submitted for a single "
										 "frame (max 100); the extra pair was ignored"});
			ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
			Renderer::DrawFrame();

			for (int i = 0; i < 100; ++i)
			{
				const std::array<int, 2> pixel = pixelOf(i);
				// Without a camera a smaller z is nearer, so the box's back face at 0.49 hides its
				// front face at 0.51. That is why the back's shade is expected here.
				EXPECT_PRED3(IsNear, ReadPixel(pixel[0], pixel[1]), Tinted("playergrounded", FaceShades.back), 2)
					<< "pair " << i;
			}
			EXPECT_EQ(ReadPixel(50, 16), Sky);
			// Drawing the frame gave back the references of its 100 items, which leaves those of
			// the fixture and the entities.
			EXPECT_EQ(dot->GetReferenceCount(), 1 + 100);
		}
	}
}
