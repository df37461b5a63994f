// The player: keys, movement, the ground probe, its state machine's parameters and callbacks,
// and what its contacts mean. Each parameter's type was checked when the state machines were
// loaded, so every write here takes.
#include "cParvelle.h"

#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cMesh.h>
#include <Platform/Log.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr float RunSpeed = 6.0f;
		constexpr float Gravity = 30.0f;
		constexpr float FastestFall = -15.0f;
		constexpr float JumpSpeed = 12.0f;
		constexpr float JumpCut = 0.45f;
		constexpr float SlowestWallSlide = -2.5f;
		constexpr float WallJumpSpeed = 6.5f;
		constexpr float WallJumpLockSeconds = 0.2f;
		constexpr float LeanPerSpeed = -0.05f;
		constexpr float WallNormalSmallestX = 0.7f;
		constexpr float LandingSmallestNormalY = 0.7f;
		constexpr float ProbeOffsets[] = {0.0f, -0.3f, 0.3f};
		constexpr float ProbeLength = 0.6f;
		constexpr float JumpAssistSeconds = 0.1f;

	}

	cOutcome cParvelle::CreatePlayer()
	{
		if (const cOutcome outcome = cMesh::Load("data/meshes/player.meshbin", m_playerMesh); !outcome)
		{
			return outcome;
		}
		m_player.entity.position = m_startPosition;
		m_player.respawnPosition = m_startPosition;
		m_player.entity.SetMesh(m_playerMesh);
		m_player.entity.SetEffect(GetEffect(eTint::PlayerAirborne));
		if (const cOutcome outcome =
				cCollider::Load("data/colliders/player.bincollider", m_player.entity, m_player.collider);
			!outcome)
		{
			return outcome;
		}
		m_player.collider->onContactBegin = [this](const sContact& i_contact)
		{
			OnPlayerContact(i_contact, true);
		};
		m_player.collider->onContactStay = [this](const sContact& i_contact)
		{
			OnPlayerContact(i_contact, false);
		};
		if (const cOutcome outcome = m_player.stateMachine.Initialize(m_playerDefinition, "Player"); !outcome)
		{
			return outcome;
		}
		const struct
		{
			uint16_t state;
			cStateMachine::sStateCallbacks callbacks;
		} bindings[] = {
			{m_groundedStateIndex, {&OnPlayerGroundedEnter, nullptr, nullptr, this}},
			{m_leftEdgeStateIndex, {&OnPlayerGroundedEnter, nullptr, nullptr, this}},
			{m_airborneStateIndex, {&OnPlayerAirborneEnter, &OnPlayerAirborneUpdate, nullptr, this}},
			{m_wallSlideStateIndex, {&OnPlayerWallSlideEnter, &OnPlayerWallSlideUpdate, &OnPlayerWallSlideExit, this}},
			{m_respawningStateIndex, {&OnPlayerRespawningEnter, nullptr, nullptr, this}},
		};
		// The instance skips an index that is invalid or beyond its states.
		for (const auto& binding : bindings)
		{
			m_player.stateMachine.SetStateCallbacks(binding.state, binding.callbacks);
		}
		return Outcomes::Success;
	}

	void cParvelle::ApplyInputAfterSteps()
	{
		if (m_menus.IsShowing())
		{
			return;
		}
		ReadRunAndJumpKeys();
		if (WasActionPressed(eAction::Restart))
		{
			Log::Write("Parvelle: the run was restarted");
			RestartRun();
		}
		// Only the mixer hears it: the simulation runs the same muted or not.
		if (WasActionPressed(eAction::Mute))
		{
			ToggleMute();
		}
		ToggleGhost();
	}

	void cParvelle::ReadRunAndJumpKeys()
	{
		m_runInput = 0.0f;
		if (IsActionDown(eAction::Left))
		{
			m_runInput -= 1.0f;
		}
		if (IsActionDown(eAction::Right))
		{
			m_runInput += 1.0f;
		}
		if (WasActionPressed(eAction::Jump))
		{
			m_isJumpRequested = true;
		}
		m_isJumpKeyDown = IsActionDown(eAction::Jump);
	}

	void cParvelle::ReadJumpAssist()
	{
		// A replay plays with the assist it was recorded with.
		const bool isOn =
			Application::DeterministicRun::PinBool("jumpAssist", Settings::GetBool("jumpAssist", false), false);
		SetJumpAssist(isOn);
	}

	void cParvelle::SetJumpAssist(const bool i_isOn)
	{
		// Counted in steps so that a replay runs the same on any machine.
		m_jumpAssistStepCount =
			i_isOn ? static_cast<uint32_t>(std::lround(JumpAssistSeconds / GetSimulationStepPeriod())) : 0;
	}

	bool cParvelle::IsPlayerRespawning() const
	{
		return m_player.stateMachine.GetCurrentState() == m_respawningStateIndex;
	}

	void cParvelle::MovePlayer(const float i_secondCount)
	{
		cEntity& entity = m_player.entity;
		const bool isRespawning = IsPlayerRespawning();
		Math::sVec3 velocity;
		if (!isRespawning)
		{
			velocity = entity.velocity;
			if (m_player.wallJumpLockSeconds > 0.0f)
			{
				m_player.wallJumpLockSeconds -= i_secondCount;
			}
			else
			{
				velocity.x = m_runInput * RunSpeed;
			}
			velocity.y -= i_secondCount * Gravity;
			if (velocity.y < FastestFall)
			{
				velocity.y = FastestFall;
			}
			// A restart's respawn is still to come on this step: a key held through the restart
			// must not start the new run before the player is back on the course.
			const bool isRespawnComing = m_player.stateMachine.IsTriggerSet(m_fellOutIndex);
			if (!m_isRunTimerRunning && !isRespawnComing && (m_runInput != 0.0f || m_isJumpRequested))
			{
				m_isRunTimerRunning = true;
				m_hasRunStarted = true;
			}
		}
		entity.velocity = velocity;
		if (m_player.mover != nullptr && !isRespawning)
		{
			entity.position = entity.position + m_player.mover->stepDisplacement;
		}
		entity.Advance(i_secondCount);
		// Its top leans toward where it runs.
		const float lean = velocity.x * LeanPerSpeed;
		entity.orientation = {std::cos(lean * 0.5f), 0.0f, 0.0f, std::sin(lean * 0.5f)};
		if (m_isRunTimerRunning)
		{
			m_runTime += i_secondCount;
			++m_runStepCount;
		}
		m_player.hasWallContact = false;
	}

	void cParvelle::ProbeGround()
	{
		m_player.hasGroundContact = false;
		m_player.mover = nullptr;
		const uint32_t layerMask = (1u << m_worldLayer) | (1u << m_wallLayer);
		const Math::sVec3& position = m_player.entity.position;
		// All three rays, so that standing half over an edge or half on the mover is still seen.
		for (const float offset : ProbeOffsets)
		{
			Collision::sRaycastHit hit;
			if (Collision::Raycast(
					{position.x + offset, position.y, position.z}, {0.0f, -1.0f, 0.0f}, ProbeLength, hit, layerMask))
			{
				m_player.hasGroundContact = true;
				for (const sMover& mover : m_movers)
				{
					m_player.mover =
						hit.collider != nullptr && hit.collider == mover.collider ? &mover : m_player.mover;
				}
			}
		}
	}

	void cParvelle::WritePlayerParameters()
	{
		cStateMachine& stateMachine = m_player.stateMachine;
		stateMachine.SetBool(m_isOnGroundIndex, m_player.hasGroundContact);
		stateMachine.SetBool(m_isAgainstWallIndex, IsPlayerAgainstWall());
		stateMachine.SetFloat(m_verticalSpeedIndex, m_player.entity.velocity.y);
		if (m_isJumpRequested)
		{
			// Without the assist, offered to this step's update only.
			stateMachine.SetTrigger(m_jumpPressedIndex);
			m_isJumpRequested = false;
			m_jumpOfferStepsLeft = m_jumpAssistStepCount;
			return;
		}
		// A press a moment early is kept until the player lands or reaches a wall; taking the
		// jump ends the offer (OnPlayerAirborneEnter).
		if (m_jumpOfferStepsLeft > 0)
		{
			stateMachine.SetTrigger(m_jumpPressedIndex);
			--m_jumpOfferStepsLeft;
		}
	}

	bool cParvelle::IsPlayerAgainstWall()
	{
		// Only while pushing into the wall in the air.
		const bool isPushing =
			m_player.hasWallContact && m_runInput * m_player.wallNormal.x < 0.0f && !m_player.hasGroundContact;
		if (isPushing)
		{
			m_wallHoldStepsLeft = m_jumpAssistStepCount;
			return true;
		}
		// With the assist, a slide goes on for a moment after the direction is let go, so that a
		// wall jump a beat late still takes.
		const bool isSliding = m_player.stateMachine.GetCurrentState() == m_wallSlideStateIndex;
		if (m_wallHoldStepsLeft == 0 || !isSliding || m_player.hasGroundContact)
		{
			m_wallHoldStepsLeft = 0;
			return false;
		}
		--m_wallHoldStepsLeft;
		return true;
	}

	void cParvelle::OnPlayerContact(const sContact& i_contact, const bool i_isBegin)
	{
		if (i_contact.other == nullptr)
		{
			return;
		}
		const cCollider& other = *i_contact.other;
		const uint8_t layer = other.description.layer;
		if (layer == m_wallLayer && std::fabs(i_contact.normal.x) > WallNormalSmallestX)
		{
			m_player.hasWallContact = true;
			m_player.wallNormal = i_contact.normal;
			return;
		}
		if (layer == m_worldLayer && other.userData != nullptr && i_contact.normal.y > LandingSmallestNormalY)
		{
			// A standing world takes no landing: the one a restart's step still sees would shake the
			// platform at the new run's first key.
			if (!IsWorldRunning())
			{
				return;
			}
			// Only the crumbling platforms carry a record on a world-layer collider; the record is
			// looked for among them rather than trusted.
			for (sCrumble& crumble : m_crumbles)
			{
				if (other.userData == &crumble)
				{
					crumble.stateMachine.SetTrigger(m_playerLandedIndex);
				}
			}
			return;
		}
		if (layer == m_triggerLayer)
		{
			for (sGate& gate : m_gates)
			{
				gate.isTouched = gate.isTouched || other.userData == &gate;
			}
			return;
		}
		if (!i_isBegin)
		{
			return;
		}
		if (layer == m_checkpointLayer)
		{
			// Looked for among the checkpoints rather than trusted, as for the crumbles.
			for (sCheckpoint& checkpoint : m_checkpoints)
			{
				if (other.userData == &checkpoint)
				{
					ActivateCheckpoint(checkpoint);
				}
			}
			return;
		}
		if (layer == m_goalLayer)
		{
			// Only a timed run finishes: touched with a restart's respawn still to come, the goal would end the
			// new run at 0 s.
			m_hasReachedGoal = m_isRunTimerRunning;
			return;
		}
		if (layer == m_killzoneLayer)
		{
			PlaySound(eSound::Fall);
			m_player.stateMachine.SetTrigger(m_fellOutIndex);
		}
	}

	void cParvelle::OnPlayerGroundedEnter(cStateMachine&, void* const io_userData)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		game.m_player.entity.SetEffect(game.GetEffect(eTint::PlayerGrounded));
		// Grounded and LeftEdge pass to each other on the ground: only coming down is a landing.
		if (game.m_player.isInAir)
		{
			game.m_player.isInAir = false;
			game.PlaySound(eSound::Land);
		}
	}

	void cParvelle::OnPlayerAirborneEnter(cStateMachine& io_stateMachine, void* const io_userData)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		sPlayer& player = game.m_player;
		player.entity.SetEffect(game.GetEffect(eTint::PlayerAirborne));
		// Walking off an edge enters Airborne too, and must not jump.
		player.isJumpHeld = io_stateMachine.IsTriggerSet(game.m_jumpPressedIndex);
		player.isInAir = true;
		if (player.isJumpHeld)
		{
			game.m_jumpOfferStepsLeft = 0;
			player.entity.velocity.y = JumpSpeed;
			game.PlaySound(player.isWallJumpComing ? eSound::WallJump : eSound::Jump);
		}
		player.isWallJumpComing = false;
	}

	void cParvelle::OnPlayerAirborneUpdate(cStateMachine&, void* const io_userData, float)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		sPlayer& player = game.m_player;
		if (player.isJumpHeld && !game.m_isJumpKeyDown)
		{
			player.isJumpHeld = false;
			if (player.entity.velocity.y > 0.0f)
			{
				player.entity.velocity.y *= JumpCut;
			}
		}
	}

	void cParvelle::OnPlayerWallSlideEnter(cStateMachine&, void* const io_userData)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		game.m_player.entity.SetEffect(game.GetEffect(eTint::PlayerWallSlide));
		game.m_player.isInAir = true;
	}

	void cParvelle::OnPlayerWallSlideUpdate(cStateMachine&, void* const io_userData, float)
	{
		sPlayer& player = static_cast<cParvelle*>(io_userData)->m_player;
		if (player.entity.velocity.y < SlowestWallSlide)
		{
			player.entity.velocity.y = SlowestWallSlide;
		}
	}

	void cParvelle::OnPlayerWallSlideExit(cStateMachine& io_stateMachine, void* const io_userData)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		sPlayer& player = game.m_player;
		if (!io_stateMachine.IsTriggerSet(game.m_jumpPressedIndex))
		{
			return;
		}
		// The upward speed comes from entering Airborne right after this.
		player.entity.velocity.x = player.wallNormal.x > 0.0f ? WallJumpSpeed : -WallJumpSpeed;
		player.wallJumpLockSeconds = WallJumpLockSeconds;
		player.isWallJumpComing = true;
	}

	void cParvelle::OnPlayerRespawningEnter(cStateMachine&, void* const io_userData)
	{
		cParvelle& game = *static_cast<cParvelle*>(io_userData);
		sPlayer& player = game.m_player;
		player.entity.SetEffect(game.GetEffect(eTint::PlayerRespawning));
		player.entity.position = player.respawnPosition;
		player.entity.velocity = {};
		player.wallJumpLockSeconds = 0.0f;
		player.mover = nullptr;
		player.isInAir = false;
		player.isWallJumpComing = false;
		game.m_jumpOfferStepsLeft = 0;
		game.m_wallHoldStepsLeft = 0;
		game.PlaySound(eSound::Respawn);
		game.CountFall();
	}
}
