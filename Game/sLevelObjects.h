// The level's moving objects: crumbling platforms, the mover and the gate. Each begins like
// sLevelPiece (entity, collider) and adds its state machine instance and what its callbacks
// need; the callbacks themselves are bound elsewhere. Threads as for sLevelPiece.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <StateMachine/cStateMachine.h>

namespace brenvik
{
	class cCollider;
	class cParvelle;

	struct sCrumble
	{
		cEntity entity;
		// Its userData is this record, so a landing contact finds the platform.
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 homePosition;
		cParvelle* game = nullptr;
	};

	struct sMover
	{
		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 leftEnd;
		Math::sVec3 rightEnd;
		// 0 at leftEnd, 1 at rightEnd.
		float travelFraction = 0.0f;
		// How far the latest update moved it; the player standing on it is carried as far.
		Math::sVec3 stepDisplacement;
		cParvelle* game = nullptr;
	};

	struct sGate
	{
		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 closedPosition;
		cParvelle* game = nullptr;
	};
}
