// The gate, on gate.fsmbin's rhythm; its trigger is made by the course's world, which reads it
// from the course file.
#include "cGate.h"

#include "CourseObject.h"

#include <iWorldHost.h>
#include <StateBindings.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		// From the entity's position down to the gate's lower edge, so the edge is at y - 3.
		constexpr float LowerEdgeDepth = 3.0f;
		constexpr float PushZoneHalfWidth = 0.8f;
		constexpr float PushZoneHeight = 0.5f;
		// Slightly more than PushZoneHalfWidth, so a pushed player ends up outside the zone and
		// the next step doesn't push it again.
		constexpr float PushedDistance = 0.81f;
	}

	cOutcome cGate::Create(const sKind& i_kind, const CourseFormat::sGateRecord& i_record, cMesh* const i_mesh,
		const iWorldHost& i_host, const std::string& i_name, Math::sVec3& io_player)
	{
		m_kind = &i_kind;
		m_host = &i_host;
		// Kept as a pointer and written through while closing, so the gate changes the player's
		// position directly.
		m_player = &io_player;
		closedPosition = CourseObject::ToVec3(i_record.closed);
		rise = i_record.rise;
		shut = i_record.shut;
		open = i_record.open;
		delay = i_record.delay;
		if (const cOutcome outcome = CourseObject::Start(*this, closedPosition, i_mesh,
				i_host.GetTintEffect(eTint::GateClosed), "data/colliders/gate.bincollider", i_kind.definition, i_name);
			!outcome)
		{
			return outcome;
		}
		// Opening and Closing share an enter callback and differ only in their updates. Closed and
		// Open need no update, as entering them sets the final position.
		const sStateBinding bindings[] = {
			{"Closed", &OnClosedEnter, nullptr},
			{"Opening", &OnMovingEnter, &OnOpeningUpdate},
			{"Open", &OnOpenEnter, nullptr},
			{"Closing", &OnMovingEnter, &OnClosingUpdate},
		};
		BindStateCallbacks(stateMachine, bindings, this);
		return Outcomes::Success;
	}

	void cGate::Step(const float i_secondCount)
	{
		// Read before Update, so the wait is judged for the state the gate is in as the step
		// begins.
		const bool isOpen = stateMachine.GetCurrentState() == m_kind->openStateIndex;
		// The sum the machine forms for its time in state, so a wait ends on the step a timed transition would.
		const float timeInState = stateMachine.GetTimeInState() + i_secondCount;
		// With shut 2 and delay 1, the first wait is 3 seconds and later ones are 2.
		const float shutNow = hasOpened ? shut : shut + delay;
		const bool hasTrigger = triggerCollider != nullptr;
		// With a trigger, shut and delay play no part: the touch alone decides, and it must arrive
		// before this call because the flag is cleared at the end of it.
		const bool isShutOver = hasTrigger ? isTouched : timeInState >= shutNow;
		// Set before Update so the machine sees it in this same step. An open gate goes by its
		// time alone, even if the player is touching the trigger.
		stateMachine.SetBool(m_kind->waitOverIndex, isOpen ? timeInState >= open : isShutOver);
		stateMachine.Update(i_secondCount);
		// A touch counts for the step it came in.
		isTouched = false;
	}

	void cGate::Reset()
	{
		stateMachine.Restart();
		// Makes the delay count again before the new run's first opening.
		hasOpened = false;
		isTouched = false;
		entity.position = closedPosition;
		entity.velocity = {};
		entity.SetEffect(m_host->GetTintEffect(eTint::GateClosed));
	}

	void cGate::Release()
	{
		CourseObject::Release(*this);
		// Qualified because the member function Release would otherwise hide the namespace's
		// function of that name.
		brenvik::Release(triggerCollider);
	}

	void cGate::Raise(const float i_height)
	{
		entity.position = {closedPosition.x, closedPosition.y + i_height, closedPosition.z};
	}

	void cGate::OnClosedEnter(cStateMachine&, void* const io_userData)
	{
		cGate& gate = UserDataOf<cGate>(io_userData);
		gate.entity.SetEffect(gate.m_host->GetTintEffect(eTint::GateClosed));
		gate.entity.position = gate.closedPosition;
	}

	void cGate::OnMovingEnter(cStateMachine&, void* const io_userData)
	{
		cGate& gate = UserDataOf<cGate>(io_userData);
		// From now on Step leaves the delay out of the closed wait, until Reset.
		gate.hasOpened = true;
		gate.entity.SetEffect(gate.m_host->GetTintEffect(eTint::GateMoving));
		gate.m_host->PlayWorldSoundAt(eSound::GateMoving, gate.entity.position);
	}

	void cGate::OnOpeningUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		cGate& gate = UserDataOf<cGate>(io_userData);
		gate.Raise(io_stateMachine.GetProgress() * gate.rise);
	}

	void cGate::OnOpenEnter(cStateMachine&, void* const io_userData)
	{
		cGate& gate = UserDataOf<cGate>(io_userData);
		gate.entity.SetEffect(gate.m_host->GetTintEffect(eTint::GateOpen));
		// Sets the full height exactly, since the last Opening update may have stopped just short
		// of it.
		gate.Raise(gate.rise);
	}

	void cGate::OnClosingUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		cGate& gate = UserDataOf<cGate>(io_userData);
		const Math::sVec3& closed = gate.closedPosition;
		// Runs from full rise at progress 0 down to the closed height at 1: with rise 4 and
		// progress 0.75, the gate is 1 unit above closed.
		const float y = closed.y + (1.0f - io_stateMachine.GetProgress()) * gate.rise;
		gate.entity.position = {closed.x, y, closed.z};
		// Only a player just under the sinking lower edge is pushed; its velocity is left alone.
		Math::sVec3& player = *gate.m_player;
		const float dx = player.x - closed.x;
		const float lowerEdge = y - LowerEdgeDepth;
		// The lower edge must be above player.y by less than 0.5. With closed.y 3, rise 4 and
		// progress 0.9, y is 3.4 and the edge 0.4, so a player at y 0 within 0.8 sideways is
		// pushed. The z distance isn't tested.
		if (std::fabs(dx) < PushZoneHalfWidth && player.y + PushZoneHeight > lowerEdge && lowerEdge > player.y)
		{
			// Pushed out on the side it is already on; a player exactly in the middle goes to the
			// right.
			player.x = dx < 0.0f ? closed.x - PushedDistance : closed.x + PushedDistance;
		}
	}
}
