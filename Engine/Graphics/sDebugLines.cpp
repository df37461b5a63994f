#include "sDebugLines.h"

#include "cOverflowReport.h"

#include <Platform/Log.h>

#include <atomic>
#include <cmath>
#include <numbers>

namespace brenvik::Renderer
{
	namespace
	{
		constexpr int CircleSegmentCount = 24;

		cOverflowReport s_droppedLines("debug lines beyond a frame's 7200 vertices were dropped");

		sMeshVertex MakeVertex(const Math::sVec3& i_position, const sColor& i_color)
		{
			return {i_position.x, i_position.y, i_position.z, ToChannelByte(i_color.r), ToChannelByte(i_color.g),
				ToChannelByte(i_color.b), ToChannelByte(i_color.a)};
		}

		// The point at i_angle on the circle about the axis of index i_axis (0 x, 1 y, 2 z).
		Math::sVec3 OnCircle(const Math::sVec3& i_center, const float i_radius, const int i_axis, const float i_angle)
		{
			const float u = i_radius * std::cos(i_angle);
			const float v = i_radius * std::sin(i_angle);
			switch (i_axis)
			{
			case 0: return i_center + Math::sVec3{0.0f, u, v};
			case 1: return i_center + Math::sVec3{u, 0.0f, v};
			default: return i_center + Math::sVec3{u, v, 0.0f};
			}
		}
	}

	void sDebugLines::AddLine(const Math::sVec3& i_from, const Math::sVec3& i_to, const sColor& i_color)
	{
		if (vertexCount + 2 > MaxDebugLineVertexCount)
		{
			if (s_droppedLines.CountDrop())
			{
				Log::Write("Renderer: a frame holds at most %u debug line vertices; more were dropped",
					MaxDebugLineVertexCount);
			}
			return;
		}
		vertices[vertexCount++] = MakeVertex(i_from, i_color);
		vertices[vertexCount++] = MakeVertex(i_to, i_color);
	}

	void sDebugLines::AddBox(const Math::sVec3& i_center, const Math::sVec3& i_halfExtents, const sColor& i_color)
	{
		// Corner i has the high x when bit 0 is set, the high y with bit 1, the high z with bit 2.
		Math::sVec3 corners[8];
		for (int i = 0; i < 8; ++i)
		{
			corners[i] = i_center +
				Math::sVec3{(i & 1) ? i_halfExtents.x : -i_halfExtents.x, (i & 2) ? i_halfExtents.y : -i_halfExtents.y,
					(i & 4) ? i_halfExtents.z : -i_halfExtents.z};
		}
		// Each edge joins a corner to the one that differs in a single bit.
		for (int i = 0; i < 8; ++i)
		{
			for (const int bit : {1, 2, 4})
			{
				if ((i & bit) == 0)
				{
					AddLine(corners[i], corners[i | bit], i_color);
				}
			}
		}
	}

	void sDebugLines::AddSphere(const Math::sVec3& i_center, const float i_radius, const sColor& i_color)
	{
		constexpr float SegmentAngle = 2.0f * std::numbers::pi_v<float> / CircleSegmentCount;
		for (int axis = 0; axis < 3; ++axis)
		{
			for (int i = 0; i < CircleSegmentCount; ++i)
			{
				AddLine(OnCircle(i_center, i_radius, axis, SegmentAngle * static_cast<float>(i)),
					OnCircle(i_center, i_radius, axis, SegmentAngle * static_cast<float>(i + 1)), i_color);
			}
		}
	}
}
