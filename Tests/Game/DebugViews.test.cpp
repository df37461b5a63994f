// The debug views on the game's frames: the colliders view draws each collider's edges in its
// layer's colour, the state view writes the player's state machine and motion in the overlay, in
// a panel that fits pictures of any shape.
#include "GameFixture.h"

#include <Pixels.h>

#include <Application/DebugViews.h>
#include <Collision/cCollider.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::DebugViews::eView;

		// Its tests fill a frame record, then check it either as overlay items, before it is
		// drawn, or as pixels read back after it.
		class DebugViewsTest : public Testing::GameFixture
		{
		protected:
			void TearDown() override
			{
				// The views' and the overlay's switches are not members of the fixture, so what a
				// test sets would carry over into the next test of the same process.
				Application::DebugViews::SetShown(eView::Colliders, false);
				Application::DebugViews::SetShown(eView::State, false);
				Renderer::SetOverlayShown(true);
				GameFixture::TearDown();
			}

			// The game's frame with what the loop adds after it, as the loop fills a record.
			Renderer::sFrameData& SubmitFrame()
			{
				Renderer::sFrameData& frame = TakeRecordToFill();
				m_game.SubmitRenderData(0.0f, 0.0f);
				Application::DebugViews::Submit(frame, 0.0f);
				return frame;
			}

			// Signals that the record is filled, then draws it on the calling thread. It comes
			// after SubmitFrame, and pixels can be checked only once it has returned.
			void DrawSubmittedFrame()
			{
				ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
			}

			// Whether a pixel at most one away from (i_x, i_y) is exactly i_color.
			bool IsNearby(const Testing::sScreenPoint& i_point, const Testing::sPixel& i_color) const
			{
				// The projected point is cut to whole pixels, so a line may land one pixel beside
				// it: (10.7, 5.2) tries x from 9 to 11 and y from 4 to 6. The colour itself gets
				// no tolerance.
				for (GLint dy = -1; dy <= 1; ++dy)
				{
					for (GLint dx = -1; dx <= 1; ++dx)
					{
						if (ReadPixel(static_cast<GLint>(i_point.x) + dx, static_cast<GLint>(i_point.y) + dy) ==
							i_color)
						{
							return true;
						}
					}
				}
				return false;
			}

			// Reads the record still being filled, so the tests call it between SubmitFrame and
			// DrawSubmittedFrame.
			std::vector<std::string> OverlayTexts() const
			{
				const Renderer::sOverlay& overlay = Renderer::s_frameBeingFilled->overlay;
				std::vector<std::string> texts;
				for (uint8_t i = 0; i < overlay.itemCount; ++i)
				{
					const Renderer::sOverlayItem& item = overlay.items[i];
					if (item.kind == Renderer::sOverlayItem::eKind::Text)
					{
						texts.emplace_back(item.text, item.length);
					}
				}
				return texts;
			}
		};

		// The margin of two pixels keeps the whole 3 x 3 search of IsNearby in the picture: at a
		// width of 64, x stays below 62, so the search reads column 62 at most.
		bool IsInside(const Testing::sScreenPoint& i_point, const float i_width, const float i_height)
		{
			return i_point.x >= 2.0f && i_point.y >= 2.0f && i_point.x < i_width - 2.0f && i_point.y < i_height - 2.0f;
		}

		// A picture of 0 x 0 stands for the game's own.
		struct sPicture
		{
			const char* name;
			uint16_t width;
			uint16_t height;
		};

		// GoogleTest finds this by argument-dependent lookup and prints the name in its messages
		// instead of the struct's bytes.
		void PrintTo(const sPicture& i_picture, std::ostream* const o_stream)
		{
			*o_stream << i_picture.name;
		}

		class StatePanelTest : public Testing::GameFixture, public testing::WithParamInterface<sPicture>
		{
		protected:
			// GoogleTest constructs the fixture before it calls SetUp, so the size is in place by
			// then. For the 0 x 0 parameter the game's desired resolution replaces the zeros.
			StatePanelTest()
			{
				m_width = GetParam().width;
				m_height = GetParam().height;
				if (IsGamesOwnPicture())
				{
					m_game.GetDesiredResolution(m_width, m_height);
				}
			}

			void TearDown() override
			{
				Application::DebugViews::SetShown(eView::State, false);
				GameFixture::TearDown();
			}

			// Tests the width alone, so a parameter with a width of 0 takes the game's size
			// whatever its height.
			bool IsGamesOwnPicture() const { return GetParam().width == 0; }
		};
	}

	// Points along the front top edge of the first roof, where the player starts: with the view in the roof layer's
	// colour, without it never that colour.
	TEST_F(DebugViewsTest, TheCollidersViewDrawsACollidersEdgesInItsLayersColourAndNothingWhenOff)
	{
		InitializeGame();
		// With the overlay hidden, no text or panel can cover the edge's pixels. The colliders
		// view goes into the frame's debugLines and is still drawn.
		Renderer::SetOverlayShown(false);
		const cCollider& roof = *m_probe.Piece(0).collider;
		const Math::sVec3 center = m_probe.Piece(0).entity.position + roof.description.center;
		const Math::sVec3& half = roof.description.halfExtents;
		const Renderer::sColor layerColor = Application::DebugViews::GetLayerColor(roof.description.layer);
		const Testing::sPixel color{
			Testing::ToChannel(layerColor.r), Testing::ToChannel(layerColor.g), Testing::ToChannel(layerColor.b), 255};
		// The hidden pass looks at the same edge, which shows that the colour comes from the view
		// and not from the scene.
		for (const bool isShown : {true, false})
		{
			SCOPED_TRACE(isShown ? "shown" : "hidden");
			Application::DebugViews::SetShown(eView::Colliders, isShown);
			const Renderer::sFrameData& frame = SubmitFrame();
			EXPECT_EQ(frame.debugLines.vertexCount > 0, isShown);
			std::vector<Testing::sScreenPoint> points;
			// Fifteen points, at sixteenths of the edge, leave out both corners: with a centre of
			// 0 and a half extent of 4 they run from -3.5 to 3.5.
			for (int i = 1; i < 16; ++i)
			{
				const float x = center.x - half.x + half.x * 2.0f * static_cast<float>(i) / 16.0f;
				const Testing::sScreenPoint point = Testing::ProjectToScreen(frame.perFrame.viewTransform,
					frame.perFrame.projectionTransform, {}, {x, center.y + half.y, center.z - half.z}, Width, Height);
				if (IsInside(point, Width, Height))
				{
					points.push_back(point);
				}
			}
			// Without this, an edge that is off screen would pass both ways, with 0 points
			// coloured out of 0.
			ASSERT_GE(points.size(), 3u) << "the edge is on screen";
			DrawSubmittedFrame();
			size_t coloured = 0;
			for (const Testing::sScreenPoint& point : points)
			{
				coloured += IsNearby(point, color) ? 1 : 0;
			}
			EXPECT_EQ(coloured, isShown ? points.size() : 0u);
		}
	}

	TEST_F(DebugViewsTest, TheStateViewWritesThePlayersStateEveryParameterAndItsMotion)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		// Running gives a velocity that differs from zero, so a view that wrote only zeros would
		// fail below.
		Step({Application::Keyboard::eKey::Right}, 3);
		Application::DebugViews::SetShown(eView::State, true);
		SubmitFrame();
		const std::vector<std::string> texts = OverlayTexts();
		// Only a line's start is compared, so the seconds after "Grounded for " may be anything.
		const auto hasLine = [&](const std::string& i_start)
		{
			for (const std::string& text : texts)
			{
				if (text.starts_with(i_start))
				{
					return true;
				}
			}
			return false;
		};
		EXPECT_TRUE(hasLine("player: Grounded for ")) << testing::PrintToString(texts);
		EXPECT_TRUE(hasLine("isOnGround = true")) << testing::PrintToString(texts);
		const cStateMachineDefinition& definition = *m_probe.Player().stateMachine.GetDefinition();
		// The names come from the definition itself, so a parameter added to the state machine is
		// checked here with no change. The " = " in the search keeps a name from matching a longer
		// one that begins with it.
		for (const sParameterRecord& parameter : definition.GetParameters())
		{
			const std::string name = definition.GetName(parameter.nameOffset);
			EXPECT_TRUE(hasLine(name + " = ")) << name;
		}
		const Math::sVec3& position = m_probe.Player().entity.position;
		const Math::sVec3& velocity = m_probe.Player().entity.velocity;
		ASSERT_GT(velocity.x, 0.0f) << "running";
		char expected[2][64];
		// The player is not stepped after the frame was submitted, so these are the values the
		// view had to write, to two decimals.
		std::snprintf(expected[0], 64, "position = (%.2f, %.2f, %.2f)", position.x, position.y, position.z);
		std::snprintf(expected[1], 64, "velocity = (%.2f, %.2f, %.2f)", velocity.x, velocity.y, velocity.z);
		EXPECT_TRUE(hasLine(expected[0])) << testing::PrintToString(texts);
		EXPECT_TRUE(hasLine(expected[1])) << testing::PrintToString(texts);
	}

	// Off by default, and the overlay's own switch (--no-hud) hides the view with the rest of the overlay.
	TEST_F(DebugViewsTest, TheStateViewAddsNoTextWhenOffOrWhenTheOverlayIsHidden)
	{
		InitializeGame();
		// Counts before drawing, while the record is still the one being filled, and then draws it
		// so that the next call starts on a new frame.
		const auto playerLines = [&]
		{
			SubmitFrame();
			size_t count = 0;
			for (const std::string& text : OverlayTexts())
			{
				count += text.starts_with("player: ") ? 1 : 0;
			}
			DrawSubmittedFrame();
			return count;
		};
		EXPECT_EQ(playerLines(), 0u);
		Application::DebugViews::SetShown(eView::State, true);
		EXPECT_EQ(playerLines(), 1u);
		// The state view stays on here, so the 0 that follows is due to the overlay's switch
		// alone.
		Renderer::SetOverlayShown(false);
		EXPECT_EQ(playerLines(), 0u);
	}

	// However the picture is shaped, the panel and every glyph of its text lie in its top right third each way, off
	// the middle where the player is.
	TEST_P(StatePanelTest, ThePanelAndEveryGlyphOfItLieInTheTopRightThirdOfThePicture)
	{
		InitializeGame();
		ASSERT_TRUE(StepUntilGrounded());
		// Running: no value of the motion is zero.
		Step({Application::Keyboard::eKey::Right}, 3);
		Application::DebugViews::SetShown(eView::State, true);
		Renderer::sFrameData& frame = TakeRecordToFill();
		// The game submits nothing in this test, and items already in the record are skipped, so
		// the loop sees just what the debug views add.
		const uint8_t firstItem = frame.overlay.itemCount;
		Application::DebugViews::Submit(frame, 0.0f);
		const auto width = static_cast<float>(m_width);
		const auto height = static_cast<float>(m_height);
		// For the 48 x 540 picture a box must start at x = 32 or later and end at y = 180 or
		// earlier.
		const auto expectInside = [&](const Renderer::sOverlayBounds& i_box, const std::string& i_what)
		{
			EXPECT_GE(i_box.left, width * 2.0f / 3.0f) << i_what;
			EXPECT_GE(i_box.top, 0.0f) << i_what;
			EXPECT_LE(i_box.right, width) << i_what;
			EXPECT_LE(i_box.bottom, height / 3.0f) << i_what;
		};
		size_t panelCount = 0;
		size_t inkedCount = 0;
		for (uint8_t i = firstItem; i < frame.overlay.itemCount; ++i)
		{
			const Renderer::sOverlayItem& item = frame.overlay.items[i];
			if (item.kind == Renderer::sOverlayItem::eKind::Rectangle)
			{
				++panelCount;
				expectInside({item.left, item.top, item.left + item.width, item.top + item.height}, "the panel");
				continue;
			}
			const std::string text(item.text, item.length);
			Renderer::sOverlayBounds glyphs;
			// An item that is not a rectangle is taken as text, and the test stops if its glyphs
			// cannot be measured.
			ASSERT_TRUE(Renderer::MeasureOverlayText(item, glyphs)) << text;
			++inkedCount;
			expectInside(glyphs, text);
		}
		EXPECT_EQ(panelCount, 1u);
		// Keeps the test from passing on an empty panel, where no glyph would have been checked.
		EXPECT_GT(inkedCount, 0u);
	}

	// The names become part of the test names, where GoogleTest wants each one unique and made of
	// letters, digits or underscores.
	INSTANTIATE_TEST_SUITE_P(Pictures, StatePanelTest,
		testing::Values(sPicture{"Square", 512, 512}, sPicture{"Narrow", 48, 540}, sPicture{"Wide", 1920, 360},
			sPicture{"Tall", 540, 1600}, sPicture{"GamesOwn", 0, 0}),
		[](const testing::TestParamInfo<sPicture>& i_info) { return std::string(i_info.param.name); });
}
