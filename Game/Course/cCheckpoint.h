// cCheckpoint: a marker of the course whose first touch in a run makes it the respawn point. It
// owns its entity and collider (whose userData is this checkpoint); what a touch does to the run
// is the game's. Application-loop thread while the loop runs; main thread around it.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cCollider;
	class cEffect;
	class cMesh;

	class cCheckpoint
	{
	public:
		cCheckpoint() = default;
		cCheckpoint(const cCheckpoint&) = delete;
		cCheckpoint& operator=(const cCheckpoint&) = delete;

		// The i_index-th marker of the course at i_position, showing the shared i_mesh with i_effect.
		cOutcome Create(uint32_t i_index, const Math::sVec3& i_position, cMesh* i_mesh, cEffect* i_effect);
		// Drops its collider; safe however far Create got (its mesh and effect are the course world's).
		void Release();

		cEntity entity;
		cCollider* collider = nullptr;
		// Its place in the course's checkpoints, 0 at the start.
		uint32_t index = 0;
		bool isReached = false;
	};
}
