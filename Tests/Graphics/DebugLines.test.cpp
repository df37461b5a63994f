// The debug lines' record: the segments a box and a sphere give, and a full record that drops
// the rest without writing past its end.
#include <Support/cLogCapture.h>

#include <Graphics/cOverflowReport.h>
#include <Graphics/sDebugLines.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Renderer::sDebugLines;

		// A copy of the position alone; two successive indices, the first one even, are the ends
		// of one segment.
		Math::sVec3 At(const sDebugLines& i_lines, const uint32_t i_index)
		{
			const sMeshVertex& vertex = i_lines.vertices[i_index];
			return {vertex.x, vertex.y, vertex.z};
		}
	}

	// Twelve edges, each along one axis with that axis's full size, joining the eight corners.
	TEST(DebugLines, ABoxIsItsTwelveEdgesBetweenItsEightCornersInItsColour)
	{
		const auto lines = std::make_unique<sDebugLines>();
		const Math::sVec3 center{1.0f, 2.0f, 3.0f};
		const Math::sVec3 half{0.5f, 1.0f, 2.0f};
		lines->AddBox(center, half, {0.0f, 1.0f, 1.0f, 1.0f});
		// Twelve edges of two vertices each; no corner is shared in the record.
		ASSERT_EQ(lines->vertexCount, 24u);
		// The set reduces 24 end points to the distinct corners. It compares floats exactly, so a
		// corner must come out identical in each edge that meets there.
		std::set<std::tuple<float, float, float>> corners;
		int edgesAlong[3] = {};
		for (uint32_t i = 0; i < lines->vertexCount; i += 2)
		{
			const Math::sVec3 from = At(*lines, i);
			const Math::sVec3 to = At(*lines, i + 1);
			corners.insert({from.x, from.y, from.z});
			corners.insert({to.x, to.y, to.z});
			const float lengths[3] = {std::fabs(to.x - from.x), std::fabs(to.y - from.y), std::fabs(to.z - from.z)};
			const float sizes[3] = {half.x * 2.0f, half.y * 2.0f, half.z * 2.0f};
			// Counts the axes along which the segment extends: a face diagonal would give 2 and an
			// empty segment 0, so only 1 passes.
			int axes = 0;
			for (int axis = 0; axis < 3; ++axis)
			{
				if (lengths[axis] != 0.0f)
				{
					EXPECT_FLOAT_EQ(lengths[axis], sizes[axis]);
					++edgesAlong[axis];
					++axes;
				}
			}
			EXPECT_EQ(axes, 1) << "segment " << i / 2;
			// Colour channels from 0 to 1 are stored as 0 to 255. Only the first vertex of each
			// segment is checked.
			EXPECT_EQ(lines->vertices[i].r, 0);
			EXPECT_EQ(lines->vertices[i].g, 255);
			EXPECT_EQ(lines->vertices[i].b, 255);
		}
		EXPECT_EQ(corners.size(), 8u);
		EXPECT_EQ(edgesAlong[0], 4);
		EXPECT_EQ(edgesAlong[1], 4);
		EXPECT_EQ(edgesAlong[2], 4);
		// Corners must lie at x 0.5 or 1.5, y 1 or 3 and z 1 or 5. Being eight distinct points,
		// they are then all the combinations.
		for (const auto& [x, y, z] : corners)
		{
			EXPECT_FLOAT_EQ(std::fabs(x - center.x), half.x);
			EXPECT_FLOAT_EQ(std::fabs(y - center.y), half.y);
			EXPECT_FLOAT_EQ(std::fabs(z - center.z), half.z);
		}
	}

	TEST(DebugLines, EveryPointOfASphereLiesOnItsSurface)
	{
		const auto lines = std::make_unique<sDebugLines>();
		const Math::sVec3 center{-1.0f, 0.5f, 2.0f};
		lines->AddSphere(center, 0.75f, {1.0f, 1.0f, 1.0f, 1.0f});
		// Without this an empty record would pass, since the loop below would check nothing.
		ASSERT_GT(lines->vertexCount, 0u);
		for (uint32_t i = 0; i < lines->vertexCount; ++i)
		{
			const Math::sVec3 offset = At(*lines, i) - center;
			// The distance from the centre must equal the radius; the tolerance allows for
			// rounding in the sine, cosine and root.
			EXPECT_NEAR(std::sqrt(Math::Dot(offset, offset)), 0.75f, 1e-5f) << i;
		}
	}

	// A frame with more colliders than the record holds keeps the first ones whole, and says so once.
	TEST(DebugLines, AFullRecordDropsWhatDoesNotFitAndSaysSoOnce)
	{
		const auto record = std::make_unique<sDebugLines>();
		// The total expected below covers this test's drops alone, so counts left by earlier tests
		// are written out first, before the capture starts.
		Renderer::cOverflowReport::WriteCounts();
		const Testing::cLogCapture log;
		// 7200 / 2 + 10 is 3610 lines: 3600 fill the record exactly and 10 find no room.
		for (uint32_t i = 0; i < Renderer::MaxDebugLineVertexCount / 2 + 10; ++i)
		{
			record->AddLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {});
		}
		// The record is already full, so none of the box's edges fits: 10 + 12 makes the 22
		// dropped lines in the message.
		record->AddBox({}, {1.0f, 1.0f, 1.0f}, {});
		EXPECT_EQ(record->vertexCount, Renderer::MaxDebugLineVertexCount);
		// Writes the total, so it must come after the last drop and before the log is read.
		Renderer::cOverflowReport::WriteCounts();
		// The box's twelve edges count as well.
		const std::vector<std::string> lines = log.GetLines();
		for (const char* const line : {"Renderer: a frame holds at most 7200 debug line vertices; more were dropped",
				 "Renderer: 22 debug lines beyond a frame's 7200 vertices were dropped in this run"})
		{
			// Exactly one of each: the first message must not repeat for the other 21 drops.
			EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line << testing::PrintToString(lines);
		}
		// Clearing must make the full record usable again: one line then gives two vertices, not a
		// further drop.
		record->Clear();
		record->AddLine({}, {1.0f, 0.0f, 0.0f}, {});
		EXPECT_EQ(record->vertexCount, 2u);
	}
}
