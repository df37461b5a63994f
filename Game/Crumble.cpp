// The crumbling platforms: solid until the player stands on them, then a shake, a fall, a rise
// back. When each state ends is crumble.fsmbin's; the callbacks only place and tint the platform
// and switch its collider.
#include "cParvelle.h"
#include "StateBindings.h"

#include <Collision/cCollider.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr float ShakeBaseAmplitude = 0.03f;
		constexpr float ShakeExtraAmplitude = 0.05f;
		constexpr float ShakePhaseRate = 50.0f;
		constexpr float FallAcceleration = 15.0f;
		constexpr float ReturnDepth = 2.0f;

		sCrumble& CrumbleOf(void* const io_userData)
		{
			return *static_cast<sCrumble*>(io_userData);
		}
	}

	void cParvelle::BindCrumbleCallbacks(sCrumble& io_crumble)
	{
		const sStateBinding bindings[] = {
			{"Solid", &OnCrumbleSolidEnter, nullptr},
			{"Shaking", &OnCrumbleShakingEnter, &OnCrumbleShakingUpdate},
			{"Fallen", &OnCrumbleFallenEnter, &OnCrumbleFallenUpdate},
			{"Returning", &OnCrumbleReturningEnter, &OnCrumbleReturningUpdate},
		};
		BindStateCallbacks(io_crumble.stateMachine, bindings, &io_crumble);
	}

	void cParvelle::ResetCrumble(sCrumble& io_crumble) const
	{
		io_crumble.stateMachine.Restart();
		io_crumble.entity.position = io_crumble.homePosition;
		io_crumble.entity.velocity = {};
		io_crumble.entity.SetEffect(GetEffect(eTint::CrumbleSolid));
		io_crumble.collider->isEnabled = true;
	}

	void cParvelle::OnCrumbleSolidEnter(cStateMachine&, void* const io_userData)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		crumble.entity.position = crumble.homePosition;
		crumble.entity.SetEffect(crumble.game->GetEffect(eTint::CrumbleSolid));
		crumble.collider->isEnabled = true;
	}

	void cParvelle::OnCrumbleShakingEnter(cStateMachine&, void* const io_userData)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		crumble.entity.SetEffect(crumble.game->GetEffect(eTint::CrumbleShaking));
		crumble.game->PlaySound(eSound::CrumbleShaking);
	}

	void cParvelle::OnCrumbleShakingUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		// Harder as the fall comes near, so the player can see how long is left.
		const float amplitude = io_stateMachine.GetProgress() * ShakeExtraAmplitude + ShakeBaseAmplitude;
		crumble.entity.position = {
			home.x + amplitude * std::sin(io_stateMachine.GetTimeInState() * ShakePhaseRate), home.y, home.z};
	}

	void cParvelle::OnCrumbleFallenEnter(cStateMachine&, void* const io_userData)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		crumble.entity.SetEffect(crumble.game->GetEffect(eTint::CrumbleFallen));
		crumble.game->PlaySound(eSound::CrumbleFalling);
		// Off for contacts and rays alike, so the player falls through.
		crumble.collider->isEnabled = false;
	}

	void cParvelle::OnCrumbleFallenUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		const float time = io_stateMachine.GetTimeInState();
		crumble.entity.position = {home.x, home.y - (time * FallAcceleration) * time, home.z};
	}

	void cParvelle::OnCrumbleReturningEnter(cStateMachine&, void* const io_userData)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		crumble.entity.SetEffect(crumble.game->GetEffect(eTint::CrumbleReturning));
	}

	void cParvelle::OnCrumbleReturningUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		sCrumble& crumble = CrumbleOf(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		// Its collider stays off until Solid is entered again: it only looks solid while rising.
		const float remaining = 1.0f - io_stateMachine.GetProgress();
		crumble.entity.position = {home.x, home.y - remaining * ReturnDepth, home.z};
	}
}
