// The gate: rises, stays open, sinks, stays closed, on gate.fsmbin's rhythm; closing on the
// player it pushes the player out from under it rather than through the floor.
#include "cParvelle.h"
#include "StateBindings.h"

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr float LowerEdgeDepth = 3.0f;
		constexpr float PushZoneHalfWidth = 0.8f;
		constexpr float PushZoneHeight = 0.5f;
		constexpr float PushedDistance = 0.81f;

		sGate& GateOf(void* const io_userData)
		{
			return *static_cast<sGate*>(io_userData);
		}

		void RaiseGate(sGate& io_gate, const float i_height)
		{
			const Math::sVec3& closed = io_gate.closedPosition;
			io_gate.entity.position = {closed.x, closed.y + i_height, closed.z};
		}
	}

	void cParvelle::BindGateCallbacks(sGate& io_gate)
	{
		const sStateBinding bindings[] = {
			{"Closed", &OnGateClosedEnter, nullptr},
			{"Opening", &OnGateMovingEnter, &OnGateOpeningUpdate},
			{"Open", &OnGateOpenEnter, nullptr},
			{"Closing", &OnGateMovingEnter, &OnGateClosingUpdate},
		};
		BindStateCallbacks(io_gate.stateMachine, bindings, &io_gate);
	}

	void cParvelle::StepGate(sGate& io_gate, const float i_secondCount) const
	{
		cStateMachine& machine = io_gate.stateMachine;
		const bool isOpen = machine.GetCurrentState() == m_gateOpenStateIndex;
		// The sum the machine forms for its time in state, so a wait ends on the step a timed transition would.
		const float timeInState = machine.GetTimeInState() + i_secondCount;
		const float shut = io_gate.hasOpened ? io_gate.shut : io_gate.shut + io_gate.delay;
		const bool hasTrigger = io_gate.triggerCollider != nullptr;
		const bool isShutOver = hasTrigger ? io_gate.isTouched : timeInState >= shut;
		machine.SetBool(m_gateWaitOverIndex, isOpen ? timeInState >= io_gate.open : isShutOver);
		machine.Update(i_secondCount);
		// A touch counts for the step it came in.
		io_gate.isTouched = false;
	}

	void cParvelle::OnGateClosedEnter(cStateMachine&, void* const io_userData)
	{
		sGate& gate = GateOf(io_userData);
		gate.entity.SetEffect(gate.game->GetEffect(eTint::GateClosed));
		gate.entity.position = gate.closedPosition;
	}

	void cParvelle::OnGateMovingEnter(cStateMachine&, void* const io_userData)
	{
		sGate& gate = GateOf(io_userData);
		gate.hasOpened = true;
		gate.entity.SetEffect(gate.game->GetEffect(eTint::GateMoving));
		gate.game->PlaySoundAt(eSound::GateMoving, gate.entity.position);
	}

	void cParvelle::OnGateOpeningUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		sGate& gate = GateOf(io_userData);
		RaiseGate(gate, io_stateMachine.GetProgress() * gate.rise);
	}

	void cParvelle::OnGateOpenEnter(cStateMachine&, void* const io_userData)
	{
		sGate& gate = GateOf(io_userData);
		gate.entity.SetEffect(gate.game->GetEffect(eTint::GateOpen));
		RaiseGate(gate, gate.rise);
	}

	void cParvelle::OnGateClosingUpdate(cStateMachine& io_stateMachine, void* const io_userData, float)
	{
		sGate& gate = GateOf(io_userData);
		const Math::sVec3& closed = gate.closedPosition;
		const float y = closed.y + (1.0f - io_stateMachine.GetProgress()) * gate.rise;
		gate.entity.position = {closed.x, y, closed.z};
		// Only a player just under the sinking lower edge is pushed; its velocity is left alone.
		Math::sVec3& player = gate.game->m_player.entity.position;
		const float dx = player.x - closed.x;
		const float lowerEdge = y - LowerEdgeDepth;
		if (std::fabs(dx) < PushZoneHalfWidth && player.y + PushZoneHeight > lowerEdge && lowerEdge > player.y)
		{
			player.x = dx < 0.0f ? closed.x - PushedDistance : closed.x + PushedDistance;
		}
	}
}
