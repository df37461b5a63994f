// The ghost of the best run: where that run was at this run's time, see-through over the scene,
// and G hiding it, a choice the records keep.
#include "GameFixture.h"

#include <Collision/cCollider.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>
#include <Support/cScratchDirectory.h>

#include <algorithm>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;

		class GhostTest : public Testing::GameFixture
		{
		protected:
			// A best run on record: the whole course played once, its record kept in this test's folder.
			void SetUp() override
			{
				GameFixture::SetUp();
				// The screen overlay is drawn over the ghost; only the ghost is compared here.
				Renderer::SetOverlayShown(false);
				m_game.UseRecords((m_directory.GetPath() + "/records").c_str());
				InitializeGame();
				const std::string replay = m_directory.ReadFile("data/replays/full-course.replay");
				ASSERT_TRUE(PlayReplay(m_game, replay));
				ASSERT_NE(m_game.GetRecord(), nullptr);
				// The goal's restart brings the player back to the start.
				Step({}, 60);
			}

			void TearDown() override
			{
				Renderer::SetOverlayShown(true);
				GameFixture::TearDown();
			}

			// The frame the game submits now, drawn; without the ghost's pair when i_isGhostDropped.
			std::vector<Testing::sPixel> DrawGameFrame(
				const bool i_isGhostDropped, Math::sMatrix4* o_ghostPlace = nullptr)
			{
				Renderer::sFrameData& frame = TakeRecordToFill();
				m_game.SubmitRenderData(0.0f, 0.0f);
				cEffect* const ghost = m_probe.SilhouetteEffect(eSilhouette::Ghost);
				auto* const end = frame.items + frame.itemCount;
				auto* const item = std::find_if(
					frame.items, end, [ghost](const Renderer::sDrawItem& i_item) { return i_item.effect == ghost; });
				m_hasGhost = item != end;
				if (m_hasGhost && o_ghostPlace)
				{
					*o_ghostPlace = item->objectToWorld;
				}
				if (m_hasGhost && i_isGhostDropped)
				{
					// Draw the frame with the pair's references moved out of it, given back afterwards.
					std::swap(*item, frame.items[frame.itemCount - 1]);
					--frame.itemCount;
				}
				const size_t dropped = frame.itemCount;
				EXPECT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
				Renderer::DrawFrame();
				if (m_hasGhost && i_isGhostDropped)
				{
					frame.items[dropped].mesh->DecrementReferenceCount();
					frame.items[dropped].effect->DecrementReferenceCount();
					frame.items[dropped] = {};
				}
				std::vector<Testing::sPixel> pixels;
				for (GLint y = 0; y < Height; ++y)
				{
					for (GLint x = 0; x < Width; ++x)
					{
						pixels.push_back(ReadPixel(x, y));
					}
				}
				return pixels;
			}

			bool m_hasGhost = false;
		};

		TEST_F(GhostTest, TheGhostShowsSeeThroughWhereTheBestRunWasAtThisRunsTime)
		{
			// The run's timer starts with a jump; the player then stands while the ghost runs on.
			constexpr uint32_t RunSteps = 60;
			Step({eKey::Space});
			Step({}, RunSteps - 1);
			Math::sMatrix4 place;
			const std::vector<Testing::sPixel> with = DrawGameFrame(false, &place);
			ASSERT_TRUE(m_hasGhost);
			const std::vector<Testing::sPixel> without = DrawGameFrame(true);
			const sTracePoint& best = m_game.GetRecord()->trace.at(RunSteps - 1);
			EXPECT_FLOAT_EQ(place.elements[12], best.x);
			EXPECT_FLOAT_EQ(place.elements[13], best.y);

			const Renderer::sFrameData& frame = *Renderer::s_frameBeingDrawn;
			const Math::sVec3& half = m_probe.Player().collider->description.halfExtents;
			const auto project = [&](const float i_x, const float i_y)
			{
				return Testing::ProjectToScreen(frame.perFrame.viewTransform, frame.perFrame.projectionTransform, place,
					{i_x, i_y, 0.0f}, Width, Height);
			};
			const Testing::sScreenPoint low = project(-half.x, -half.y);
			const Testing::sScreenPoint high = project(half.x, half.y);
			ASSERT_TRUE(low.x >= 0.0f && high.x < Width && low.y >= 0.0f && high.y < Height) << "the ghost is in view";
			int changed = 0;
			for (GLint y = 0; y < Height; ++y)
			{
				for (GLint x = 0; x < Width; ++x)
				{
					const size_t i = static_cast<size_t>(y * Width + x);
					if (with[i] == without[i])
					{
						continue;
					}
					++changed;
					const bool isInside = x + 0.5f >= low.x - 1.0f && x + 0.5f <= high.x + 1.0f &&
						y + 0.5f >= low.y - 1.0f && y + 0.5f <= high.y + 1.0f;
					EXPECT_TRUE(isInside) << x << ", " << y;
					EXPECT_TRUE(Testing::IsNear(with[i], Testing::SilhouetteOver("ghost", without[i])))
						<< x << ", " << y << ": " << testing::PrintToString(with[i]) << " over "
						<< testing::PrintToString(without[i]);
				}
			}
			EXPECT_GT(changed, 0);
		}

		TEST_F(GhostTest, GHidesTheGhostAndTheRecordsKeepTheChoice)
		{
			Step({eKey::G});
			Step({});
			DrawGameFrame(false);
			EXPECT_FALSE(m_hasGhost);
			EXPECT_FALSE(m_game.GetRecord()->isGhostShown);
			m_game.CleanUp();
			EXPECT_NE(
				m_directory.ReadFile("records/courses/" + m_game.GetCourseName() + "/records").find("\nghost hidden\n"),
				std::string::npos);
		}
	}
}
