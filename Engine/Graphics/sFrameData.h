// Renderer::sDrawItem and Renderer::sFrameData: everything one frame needs, gathered by the
// application-loop thread and drawn by the main thread.
//
// The renderer owns exactly two records and hands them back and forth (Renderer.h says who may
// touch which, and when). Nothing resets a record between frames except its pairs: a field a
// frame does not write keeps what it was given two frames earlier. A record never allocates.
#pragma once

#include "cUniformBlock.h"
#include "sDebugLines.h"
#include "sOverlay.h"

#include <Math/sMatrix4.h>

#include <cstdint>

namespace brenvik
{
	class cEffect;
	class cMesh;
}

namespace brenvik::Renderer
{
	inline constexpr uint16_t MaxDrawItemCount = 100;

	// One submitted draw. Below a record's itemCount it holds one reference to each of a
	// non-null mesh and a non-null effect; at or above it, none.
	struct sDrawItem
	{
		cMesh* mesh = nullptr;
		cEffect* effect = nullptr;
		// Exactly the bytes uploaded to the draw block.
		Math::sMatrix4 objectToWorld;
	};

	struct sFrameData
	{
		// First, and exactly the bytes uploaded to the frame block.
		sPerFrameBlock perFrame;
		// What the frame's colour target is cleared to.
		sColor clearColor;
		// At most MaxDrawItemCount.
		uint16_t itemCount = 0;
		// The frame's draws in submission order.
		sDrawItem items[MaxDrawItemCount];
		// Drawn over the pairs; emptied once drawn.
		sDebugLines debugLines;
		// Drawn over the pairs and the debug lines; emptied once drawn.
		sOverlay overlay;

		// Gives back the references of every pair below itemCount and nulls their pointers (the
		// transforms stay), then sets itemCount to 0. May destroy meshes and effects on this thread.
		void ReleaseItems();
	};
	static_assert(offsetof(sFrameData, perFrame) == 0);
}
