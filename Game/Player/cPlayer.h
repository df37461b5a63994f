// cPlayer: the player: its body, mesh, collider and state machine, how the run and jump input
// moves it, the ground probe, the jump assist, and what its contacts mean, told to the game
// through iPlayerListener. It does not keep the run (timer, checkpoints, falls): the game does,
// from what the player tells it. Create and Release on the main thread; the rest on the
// application-loop thread while the loop runs.
#pragma once

#include "iPlayerListener.h"

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <Platform/cOutcome.h>
#include <StateMachine/cStateMachine.h>

#include <cstdint>
#include <span>

namespace brenvik
{
	class cCollider;
	class cMesh;
	class cMover;
	class iWorldHost;
	struct sContact;

	namespace Testing
	{
		class cParvelleProbe;
	}

	class cPlayer
	{
	public:
		// player.fsmbin's definition and the indices of what the player reads and writes in it.
		struct sKind
		{
			static constexpr uint16_t InvalidIndex = cStateMachineDefinition::InvalidIndex;
			cStateMachineDefinition* definition = nullptr;
			uint16_t isOnGroundIndex = InvalidIndex;
			uint16_t isAgainstWallIndex = InvalidIndex;
			uint16_t verticalSpeedIndex = InvalidIndex;
			uint16_t jumpPressedIndex = InvalidIndex;
			uint16_t fellOutIndex = InvalidIndex;
			uint16_t groundedStateIndex = InvalidIndex;
			uint16_t leftEdgeStateIndex = InvalidIndex;
			uint16_t airborneStateIndex = InvalidIndex;
			uint16_t wallSlideStateIndex = InvalidIndex;
			uint16_t respawningStateIndex = InvalidIndex;
		};
		// The collision layers whose contacts mean something to the player.
		struct sLayers
		{
			uint8_t world = 0;
			uint8_t wall = 0;
			uint8_t checkpoint = 0;
			uint8_t goal = 0;
			uint8_t killzone = 0;
			uint8_t trigger = 0;
		};

		// The ground probe: rays straight down from the body's centre, at these offsets along x, this long.
		static constexpr float ProbeOffsets[] = {0.0f, -0.3f, 0.3f};
		static constexpr float ProbeLength = 0.6f;

		cPlayer() = default;
		cPlayer(const cPlayer&) = delete;
		cPlayer& operator=(const cPlayer&) = delete;

		// At i_start with its mesh, collider and machine; i_kind, i_host and io_listener outlive it. Stops at the
		// first failure, leaving the rest to Release.
		cOutcome Create(const sKind& i_kind, const sLayers& i_layers, const Math::sVec3& i_start,
			const iWorldHost& i_host, iPlayerListener& io_listener);
		// Drops its collider, machine, mesh and effect; safe however far Create got.
		void Release();

		// How many steps the jump assist holds a press and a wall; 0, the default, turns it off.
		void SetJumpAssistSteps(uint32_t i_stepCount) { m_jumpAssistStepCount = i_stepCount; }
		bool IsJumpAssistOn() const { return m_jumpAssistStepCount > 0; }
		// This pass's run direction (-1 to 1) and jump key; a press is kept until a step takes it.
		void ReadInput(float i_run, bool i_isJumpDown, bool i_isJumpPressed);
		// A jump press that a step will take, as if the key had been pressed.
		void RequestJump() { m_isJumpRequested = true; }
		// A jump press that is no longer to act, as one made in a menu.
		void ForgetJumpRequest() { m_isJumpRequested = false; }
		// Whether this step's input starts a run: a run key or a jump, with no restart's respawn still to come.
		bool IsStartingRun() const;
		bool IsRespawning() const;

		// The part of a step before the collision update: the input's speed, gravity, the mover's carry.
		void Move(float i_secondCount);
		// The part after it: the ground probe (finding a mover among i_movers), the machine's parameters, its update.
		void Step(float i_secondCount, std::span<const cMover> i_movers);
		// Back to i_start through Respawning on the next step, at once when already there; a kill zone's way.
		void Restart(const Math::sVec3& i_start);
		void Submit(float i_secondsSinceLastStep) const;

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
		const cMover* mover = nullptr;
		// While above 0 the run keys do not steer, so a wall jump carries the player away.
		float wallJumpLockSeconds = 0.0f;
		// Cleared when Space is released, which cuts the jump short once.
		bool isJumpHeld = false;
		// Since leaving the ground (Airborne or WallSlide), until the next landing or respawn.
		bool isInAir = false;
		// Set by a jump off a wall, for the entry into Airborne that follows.
		bool isWallJumpComing = false;

	private:
		friend class Testing::cParvelleProbe;

		void ProbeGround(std::span<const cMover> i_movers);
		void WriteParameters();
		// isAgainstWall for this step; with the assist it holds a slide a moment after the push ends.
		bool IsAgainstWall();
		void OnContact(const sContact& i_contact, bool i_isBegin);

		static void OnGroundedEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnAirborneEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnAirborneUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnWallSlideEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnWallSlideUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnWallSlideExit(cStateMachine& io_stateMachine, void* io_userData);
		static void OnRespawningEnter(cStateMachine& io_stateMachine, void* io_userData);

		const sKind* m_kind = nullptr;
		sLayers m_layers;
		const iWorldHost* m_host = nullptr;
		iPlayerListener* m_listener = nullptr;
		cMesh* m_mesh = nullptr;
		float m_runInput = 0.0f;
		bool m_isJumpKeyDown = false;
		bool m_isJumpRequested = false;
		// With the jump assist, how many steps a press stays offered after its first step and a
		// wall stays held after its direction is let go; 0 without it, which is the default feel.
		uint32_t m_jumpAssistStepCount = 0;
		uint32_t m_jumpOfferStepsLeft = 0;
		uint32_t m_wallHoldStepsLeft = 0;
	};
}
