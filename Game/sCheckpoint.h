// sCheckpoint: a marker whose first touch in a run makes it the respawn point. Begins like
// sLevelPiece; its collider's userData is this record. Threads as for sLevelPiece.
#pragma once

#include <Graphics/cEntity.h>

#include <cstdint>

namespace brenvik
{
	class cCollider;

	struct sCheckpoint
	{
		cEntity entity;
		cCollider* collider = nullptr;
		// Its place in the level's checkpoints, 0 at the start.
		uint32_t index = 0;
		bool isReached = false;
	};
}
