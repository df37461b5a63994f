// iPlayerListener: what the player's contacts and state changes mean to the game, told as they
// happen in a step: landing on an object, touching a trigger, a checkpoint or the goal, and a
// respawn. The player leaves the run, the course's objects and the records to the game.
// Application-loop thread, inside a step.
#pragma once

namespace brenvik
{
	class cCollider;

	class iPlayerListener
	{
	public:
		// Landed on i_other, a world-layer collider that carries a record (its userData).
		virtual void OnPlayerLanded(const cCollider& i_other) = 0;
		// In touch with i_other, a trigger-layer collider, in this step.
		virtual void OnPlayerTouchedTrigger(const cCollider& i_other) = 0;
		// First touch of i_other, a checkpoint-layer collider.
		virtual void OnPlayerTouchedCheckpoint(const cCollider& i_other) = 0;
		// First touch of the goal.
		virtual void OnPlayerTouchedGoal() = 0;
		// Entered Respawning: after a kill zone or a restart, now back at its respawn point.
		virtual void OnPlayerRespawned() = 0;

	protected:
		~iPlayerListener() = default;
	};
}
