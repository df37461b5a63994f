// The player: movement, the ground probe, its state machine's parameters and callbacks, and what
// its contacts mean. Each parameter's type was checked when the state machines were loaded, so
// every write here takes.
#include "cPlayer.h"

#include <Course/cMover.h>
#include <StateBindings.h>
#include <iWorldHost.h>

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cMesh.h>
#include <Platform/Release.h>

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
	}

	cOutcome cPlayer::Create(const sKind& i_kind, const sLayers& i_layers, const Math::sVec3& i_start,
		const iWorldHost& i_host, iPlayerListener& io_listener)
	{
		m_kind = &i_kind;
		m_layers = i_layers;
		m_host = &i_host;
		m_listener = &io_listener;
		if (const cOutcome outcome = cMesh::Load("data/meshes/player.meshbin", m_mesh); !outcome)
		{
			return outcome;
		}
		entity.position = i_start;
		respawnPosition = i_start;
		entity.SetMesh(m_mesh);
		entity.SetEffect(i_host.GetTintEffect(eTint::PlayerAirborne));
		if (const cOutcome outcome = cCollider::Load("data/colliders/player.bincollider", entity, collider); !outcome)
		{
			return outcome;
		}
		collider->onContactBegin = [this](const sContact& i_contact)
		{
			OnContact(i_contact, true);
		};
		collider->onContactStay = [this](const sContact& i_contact)
		{
			OnContact(i_contact, false);
		};
		if (const cOutcome outcome = stateMachine.Initialize(i_kind.definition, "Player"); !outcome)
		{
			return outcome;
		}
		const struct
		{
			uint16_t state;
			cStateMachine::sStateCallbacks callbacks;
		} bindings[] = {
			{i_kind.groundedStateIndex, {&OnGroundedEnter, nullptr, nullptr, this}},
			{i_kind.leftEdgeStateIndex, {&OnGroundedEnter, nullptr, nullptr, this}},
			{i_kind.airborneStateIndex, {&OnAirborneEnter, &OnAirborneUpdate, nullptr, this}},
			{i_kind.wallSlideStateIndex, {&OnWallSlideEnter, &OnWallSlideUpdate, &OnWallSlideExit, this}},
			{i_kind.respawningStateIndex, {&OnRespawningEnter, nullptr, nullptr, this}},
		};
		// The instance skips an index that is invalid or beyond its states.
		for (const auto& binding : bindings)
		{
			stateMachine.SetStateCallbacks(binding.state, binding.callbacks);
		}
		return Outcomes::Success;
	}

	void cPlayer::Release()
	{
		brenvik::Release(collider);
		stateMachine.CleanUp();
		entity.SetMesh(nullptr);
		entity.SetEffect(nullptr);
		brenvik::Release(m_mesh);
	}

	void cPlayer::ReadInput(const float i_run, const bool i_isJumpDown, const bool i_isJumpPressed)
	{
		m_runInput = i_run;
		m_isJumpRequested = m_isJumpRequested || i_isJumpPressed;
		m_isJumpKeyDown = i_isJumpDown;
	}

	bool cPlayer::IsStartingRun() const
	{
		// A restart's respawn is still to come on this step: a key held through the restart must not start the
		// new run before the player is back on the course.
		const bool isRespawnComing = stateMachine.IsTriggerSet(m_kind->fellOutIndex);
		return !IsRespawning() && !isRespawnComing && (m_runInput != 0.0f || m_isJumpRequested);
	}

	bool cPlayer::IsRespawning() const
	{
		return stateMachine.GetCurrentState() == m_kind->respawningStateIndex;
	}

	void cPlayer::Move(const float i_secondCount)
	{
		const bool isRespawning = IsRespawning();
		Math::sVec3 velocity;
		if (!isRespawning)
		{
			velocity = entity.velocity;
			if (wallJumpLockSeconds > 0.0f)
			{
				wallJumpLockSeconds -= i_secondCount;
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
		}
		entity.velocity = velocity;
		if (mover != nullptr && !isRespawning)
		{
			entity.position = entity.position + mover->stepDisplacement;
		}
		entity.Advance(i_secondCount);
		// Its top leans toward where it runs.
		const float lean = velocity.x * LeanPerSpeed;
		entity.orientation = {std::cos(lean * 0.5f), 0.0f, 0.0f, std::sin(lean * 0.5f)};
		hasWallContact = false;
	}

	void cPlayer::Step(const float i_secondCount, const std::span<const cMover> i_movers)
	{
		ProbeGround(i_movers);
		WriteParameters();
		stateMachine.Update(i_secondCount);
	}

	void cPlayer::Restart(const Math::sVec3& i_start)
	{
		respawnPosition = i_start;
		// Already respawning, the player takes no new Respawning entry: it is moved here instead.
		if (IsRespawning())
		{
			entity.position = i_start;
			entity.velocity = {};
		}
		stateMachine.SetTrigger(m_kind->fellOutIndex);
	}

	void cPlayer::Submit(const float i_secondsSinceLastStep) const
	{
		entity.Submit(i_secondsSinceLastStep);
	}

	void cPlayer::ProbeGround(const std::span<const cMover> i_movers)
	{
		hasGroundContact = false;
		mover = nullptr;
		const uint32_t layerMask = (1u << m_layers.world) | (1u << m_layers.wall);
		const Math::sVec3& position = entity.position;
		// All three rays, so that standing half over an edge or half on the mover is still seen.
		for (const float offset : ProbeOffsets)
		{
			Collision::sRaycastHit hit;
			if (Collision::Raycast(
					{position.x + offset, position.y, position.z}, {0.0f, -1.0f, 0.0f}, ProbeLength, hit, layerMask))
			{
				hasGroundContact = true;
				for (const cMover& candidate : i_movers)
				{
					mover = hit.collider != nullptr && hit.collider == candidate.collider ? &candidate : mover;
				}
			}
		}
	}

	void cPlayer::WriteParameters()
	{
		stateMachine.SetBool(m_kind->isOnGroundIndex, hasGroundContact);
		stateMachine.SetBool(m_kind->isAgainstWallIndex, IsAgainstWall());
		stateMachine.SetFloat(m_kind->verticalSpeedIndex, entity.velocity.y);
		if (m_isJumpRequested)
		{
			// Without the assist, offered to this step's update only.
			stateMachine.SetTrigger(m_kind->jumpPressedIndex);
			m_isJumpRequested = false;
			m_jumpOfferStepsLeft = m_jumpAssistStepCount;
			return;
		}
		// A press a moment early is kept until the player lands or reaches a wall; taking the
		// jump ends the offer (OnAirborneEnter).
		if (m_jumpOfferStepsLeft > 0)
		{
			stateMachine.SetTrigger(m_kind->jumpPressedIndex);
			--m_jumpOfferStepsLeft;
		}
	}

	bool cPlayer::IsAgainstWall()
	{
		// Only while pushing into the wall in the air.
		const bool isPushing = hasWallContact && m_runInput * wallNormal.x < 0.0f && !hasGroundContact;
		if (isPushing)
		{
			m_wallHoldStepsLeft = m_jumpAssistStepCount;
			return true;
		}
		// With the assist, a slide goes on for a moment after the direction is let go, so that a
		// wall jump a beat late still takes.
		const bool isSliding = stateMachine.GetCurrentState() == m_kind->wallSlideStateIndex;
		if (m_wallHoldStepsLeft == 0 || !isSliding || hasGroundContact)
		{
			m_wallHoldStepsLeft = 0;
			return false;
		}
		--m_wallHoldStepsLeft;
		return true;
	}

	void cPlayer::OnContact(const sContact& i_contact, const bool i_isBegin)
	{
		if (i_contact.other == nullptr)
		{
			return;
		}
		const cCollider& other = *i_contact.other;
		const uint8_t layer = other.description.layer;
		if (layer == m_layers.wall && std::fabs(i_contact.normal.x) > WallNormalSmallestX)
		{
			hasWallContact = true;
			wallNormal = i_contact.normal;
			return;
		}
		if (layer == m_layers.world && other.userData != nullptr && i_contact.normal.y > LandingSmallestNormalY)
		{
			m_listener->OnPlayerLanded(other);
			return;
		}
		if (layer == m_layers.trigger)
		{
			m_listener->OnPlayerTouchedTrigger(other);
			return;
		}
		if (!i_isBegin)
		{
			return;
		}
		if (layer == m_layers.checkpoint)
		{
			m_listener->OnPlayerTouchedCheckpoint(other);
			return;
		}
		if (layer == m_layers.goal)
		{
			m_listener->OnPlayerTouchedGoal();
			return;
		}
		if (layer == m_layers.killzone)
		{
			m_host->PlayWorldSound(eSound::Fall);
			stateMachine.SetTrigger(m_kind->fellOutIndex);
		}
	}

	void cPlayer::OnGroundedEnter(cStateMachine&, void* const io_userData)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		player.entity.SetEffect(player.m_host->GetTintEffect(eTint::PlayerGrounded));
		// Grounded and LeftEdge pass to each other on the ground: only coming down is a landing.
		if (player.isInAir)
		{
			player.isInAir = false;
			player.m_host->PlayWorldSound(eSound::Land);
		}
	}

	void cPlayer::OnAirborneEnter(cStateMachine& io_stateMachine, void* const io_userData)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		player.entity.SetEffect(player.m_host->GetTintEffect(eTint::PlayerAirborne));
		// Walking off an edge enters Airborne too, and must not jump.
		player.isJumpHeld = io_stateMachine.IsTriggerSet(player.m_kind->jumpPressedIndex);
		player.isInAir = true;
		if (player.isJumpHeld)
		{
			player.m_jumpOfferStepsLeft = 0;
			player.entity.velocity.y = JumpSpeed;
			player.m_host->PlayWorldSound(player.isWallJumpComing ? eSound::WallJump : eSound::Jump);
		}
		player.isWallJumpComing = false;
	}

	void cPlayer::OnAirborneUpdate(cStateMachine&, void* const io_userData, float)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		if (player.isJumpHeld && !player.m_isJumpKeyDown)
		{
			player.isJumpHeld = false;
			if (player.entity.velocity.y > 0.0f)
			{
				player.entity.velocity.y *= JumpCut;
			}
		}
	}

	void cPlayer::OnWallSlideEnter(cStateMachine&, void* const io_userData)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		player.entity.SetEffect(player.m_host->GetTintEffect(eTint::PlayerWallSlide));
		player.isInAir = true;
	}

	void cPlayer::OnWallSlideUpdate(cStateMachine&, void* const io_userData, float)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		if (player.entity.velocity.y < SlowestWallSlide)
		{
			player.entity.velocity.y = SlowestWallSlide;
		}
	}

	void cPlayer::OnWallSlideExit(cStateMachine& io_stateMachine, void* const io_userData)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		if (!io_stateMachine.IsTriggerSet(player.m_kind->jumpPressedIndex))
		{
			return;
		}
		// The upward speed comes from entering Airborne right after this.
		player.entity.velocity.x = player.wallNormal.x > 0.0f ? WallJumpSpeed : -WallJumpSpeed;
		player.wallJumpLockSeconds = WallJumpLockSeconds;
		player.isWallJumpComing = true;
	}

	void cPlayer::OnRespawningEnter(cStateMachine&, void* const io_userData)
	{
		cPlayer& player = UserDataOf<cPlayer>(io_userData);
		player.entity.SetEffect(player.m_host->GetTintEffect(eTint::PlayerRespawning));
		player.entity.position = player.respawnPosition;
		player.entity.velocity = {};
		player.wallJumpLockSeconds = 0.0f;
		player.mover = nullptr;
		player.isInAir = false;
		player.isWallJumpComing = false;
		player.m_jumpOfferStepsLeft = 0;
		player.m_wallHoldStepsLeft = 0;
		player.m_host->PlayWorldSound(eSound::Respawn);
		player.m_listener->OnPlayerRespawned();
	}
}
