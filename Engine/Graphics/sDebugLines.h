// Renderer::sDebugLines: the frame's debug lines, coloured segments in world space drawn after
// the world's pairs and before the screen overlay, without depth, so that nothing hides them.
//
// A frame record holds one; the application-loop thread adds to the record it fills (the same
// rule as for the pairs, Renderer.h), the main thread draws it and empties it. Fixed capacity,
// never allocates: a segment that does not fit is dropped, logged the first time.
#pragma once

#include "cInputLayout.h"
#include "sOverlay.h"

#include <Math/sVec3.h>

#include <cstdint>

namespace brenvik::Renderer
{
	// Enough for a box's twelve edges on each of 300 colliders.
	inline constexpr uint32_t MaxDebugLineVertexCount = 7200;

	struct sDebugLines
	{
		// Two per segment, laid out as a mesh's vertices so that the standard vertex shader draws them.
		uint32_t vertexCount = 0;
		sMeshVertex vertices[MaxDebugLineVertexCount];

		// Adds the segment from i_from to i_to.
		void AddLine(const Math::sVec3& i_from, const Math::sVec3& i_to, const sColor& i_color);
		// Adds the twelve edges of the axis-aligned box.
		void AddBox(const Math::sVec3& i_center, const Math::sVec3& i_halfExtents, const sColor& i_color);
		// Adds three circles of the sphere, one about each axis.
		void AddSphere(const Math::sVec3& i_center, float i_radius, const sColor& i_color);
		// Empties the list.
		void Clear() { vertexCount = 0; }
	};
}
