// The level's moving objects: crumbling platforms, the mover and the gate. Each begins like
// sLevelPiece (entity, collider) and adds its state machine instance and what its callbacks
// need; the callbacks themselves are bound elsewhere. Threads as for sLevelPiece.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sMotionState.h>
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
		// The course's from and to.
		Math::sVec3 leftEnd;
		Math::sVec3 rightEnd;
		// Units a second; seconds at each end; seconds more at the left end before the run's first crossing.
		float speed = 0.0f;
		float wait = 0.0f;
		float delay = 0.0f;
		bool hasCrossed = false;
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
		// How far it rises; seconds shut (when it has no trigger), open, and more shut before its first opening.
		float rise = 0.0f;
		float shut = 0.0f;
		float open = 0.0f;
		float delay = 0.0f;
		bool hasOpened = false;
		// A gate with a trigger opens once the player touches the box, which the step's contacts tell.
		sMotionState trigger;
		cCollider* triggerCollider = nullptr;
		bool isTouched = false;
		cParvelle* game = nullptr;
	};
}
