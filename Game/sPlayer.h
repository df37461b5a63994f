// sPlayer: the player's body, collider and state machine, and what one step learns about its
// surroundings. Only data: cParvelle moves it. Threads as for sLevelPiece.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <StateMachine/cStateMachine.h>

namespace brenvik
{
	class cCollider;
	struct sMover;

	struct sPlayer
	{
		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 respawnPosition;
		// Kept from the latest wall contact, which may be steps old.
		Math::sVec3 wallNormal;
		// These three describe the current step only.
		bool hasWallContact = false;
		bool hasGroundContact = false;
		// The mover it stands on, null when none.
		const sMover* mover = nullptr;
		// While above 0 the run keys do not steer, so a wall jump carries the player away.
		float wallJumpLockSeconds = 0.0f;
		// Cleared when Space is released, which cuts the jump short once.
		bool isJumpHeld = false;
		// Since leaving the ground (Airborne or WallSlide), until the next landing or respawn.
		bool isInAir = false;
		// Set by a jump off a wall, for the entry into Airborne that follows.
		bool isWallJumpComing = false;
	};
}
