// The crumbling platform. When each state ends is crumble.fsmbin's; the callbacks only place and
// tint the platform and switch its collider.
#include "cCrumble.h"

#include "CourseObject.h"

#include <iWorldHost.h>
#include <StateBindings.h>

#include <Collision/cCollider.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		// The sideways swing grows with the state's progress, from 0.03 units at its start to 0.03
		// + 0.05 = 0.08 at its end.
		constexpr float ShakeBaseAmplitude = 0.03f;
		constexpr float ShakeExtraAmplitude = 0.05f;
		// Radians per second of time in state: 50 gives about eight swings a second.
		constexpr float ShakePhaseRate = 50.0f;
		// Multiplied by the square of the time with no half, so half a second of falling is 15 *
		// 0.25 = 3.75 units down.
		constexpr float FallAcceleration = 15.0f;
		constexpr float ReturnDepth = 2.0f;
	}

	cOutcome cCrumble::Create(const sKind& i_kind, const Math::sVec3& i_home, cMesh* const i_mesh,
		const iWorldHost& i_host, const std::string& i_name)
	{
		m_kind = &i_kind;
		m_host = &i_host;
		homePosition = i_home;
		// A failure returns before the userData and callbacks are set; m_kind and m_host are
		// already stored by then.
		if (const cOutcome outcome =
				CourseObject::Start(*this, i_home, i_mesh, i_host.GetTintEffect(eTint::CrumbleSolid),
					"data/colliders/crumble.bincollider", i_kind.definition, i_name);
			!outcome)
		{
			return outcome;
		}
		// This address, like the one bound to the callbacks below, must stay valid until Release,
		// so a crumble can't be moved in memory once created.
		collider->userData = this;
		// Solid has no update because its enter callback already puts the platform where it stays;
		// the other three recompute the position on every update.
		const sStateBinding bindings[] = {
			{"Solid", &OnSolidEnter, nullptr},
			{"Shaking", &OnShakingEnter, &OnShakingUpdate},
			{"Fallen", &OnFallenEnter, &OnFallenUpdate},
			{"Returning", &OnReturningEnter, &OnReturningUpdate},
		};
		BindStateCallbacks(stateMachine, bindings, this);
		return Outcomes::Success;
	}

	void cCrumble::Land()
	{
		// Reads m_kind, so Create must have run first.
		stateMachine.SetTrigger(m_kind->playerLandedIndex);
	}

	void cCrumble::Step(const float i_secondCount)
	{
		stateMachine.Update(i_secondCount);
	}

	void cCrumble::Reset()
	{
		// Restarted first, so that the values written below are the ones that stand, whatever
		// state the crumble was in.
		stateMachine.Restart();
		entity.position = homePosition;
		entity.velocity = {};
		entity.SetEffect(m_host->GetTintEffect(eTint::CrumbleSolid));
		// A crumble reset while Fallen or Returning has its collider off, and would otherwise
		// start the run with nothing to stand on.
		collider->isEnabled = true;
	}

	void cCrumble::Release()
	{
		CourseObject::Release(*this);
	}

	void cCrumble::OnSolidEnter(cStateMachine&, void* const io_userData)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		// Set outright, since the last Returning update may have left it slightly below home. This
		// is also where a returned platform's collider comes back on.
		crumble.entity.position = crumble.homePosition;
		crumble.entity.SetEffect(crumble.m_host->GetTintEffect(eTint::CrumbleSolid));
		crumble.collider->isEnabled = true;
	}

	void cCrumble::OnShakingEnter(cStateMachine&, void* const io_userData)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		crumble.entity.SetEffect(crumble.m_host->GetTintEffect(eTint::CrumbleShaking));
		crumble.m_host->PlayWorldSound(eSound::CrumbleShaking);
	}

	void cCrumble::OnShakingUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		// Harder as the fall comes near, so the player can see how long is left.
		const float amplitude = io_stateMachine.GetProgress() * ShakeExtraAmplitude + ShakeBaseAmplitude;
		// Offset from home rather than from the current position, so the swings never add up to a
		// drift. Halfway through the state the amplitude is 0.5 * 0.05 + 0.03 = 0.055.
		crumble.entity.position = {
			home.x + amplitude * std::sin(io_stateMachine.GetTimeInState() * ShakePhaseRate), home.y, home.z};
	}

	void cCrumble::OnFallenEnter(cStateMachine&, void* const io_userData)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		crumble.entity.SetEffect(crumble.m_host->GetTintEffect(eTint::CrumbleFallen));
		crumble.m_host->PlayWorldSound(eSound::CrumbleFalling);
		// Off for contacts and rays alike, so the player falls through.
		crumble.collider->isEnabled = false;
	}

	void cCrumble::OnFallenUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		const float time = io_stateMachine.GetTimeInState();
		// Worked out from the whole time in state, not added up step by step, so the depth doesn't
		// depend on the step length. Using home.x also drops whatever offset the shake ended on.
		crumble.entity.position = {home.x, home.y - (time * FallAcceleration) * time, home.z};
	}

	void cCrumble::OnReturningEnter(cStateMachine&, void* const io_userData)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		// Only the tint changes here: the collider is still off from Fallen, and the first update
		// places the platform.
		crumble.entity.SetEffect(crumble.m_host->GetTintEffect(eTint::CrumbleReturning));
	}

	void cCrumble::OnReturningUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		cCrumble& crumble = UserDataOf<cCrumble>(io_userData);
		const Math::sVec3& home = crumble.homePosition;
		// Its collider stays off until Solid is entered again: it only looks solid while rising.
		const float remaining = 1.0f - io_stateMachine.GetProgress();
		// The rise starts 2 units below home however far the fall went, so the platform jumps
		// there from where it fell. At progress 0.25, remaining is 0.75 and it sits 1.5 units
		// below home.
		crumble.entity.position = {home.x, home.y - remaining * ReturnDepth, home.z};
	}
}
