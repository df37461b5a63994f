// The mover: travels between its two ends and carries whoever stands on it. When it waits and
// when it turns is mover.fsmbin's, which sees the travel fraction through its progress
// parameter.
#include "cParvelle.h"
#include "StateBindings.h"

#include <cmath>

namespace brenvik
{
	namespace
	{
		// The renderer extrapolates with a velocity per second; a step is 1/60 s.
		constexpr float StepsPerSecond = 60.0f;

		sMover& MoverOf(void* const io_userData)
		{
			return *static_cast<sMover*>(io_userData);
		}

		// The travel fraction that i_seconds at full speed cover.
		float FractionOfTravel(const sMover& i_mover, const float i_seconds)
		{
			const Math::sVec3 travel = i_mover.rightEnd - i_mover.leftEnd;
			const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y + travel.z * travel.z);
			return (i_seconds * i_mover.speed) / length;
		}
	}

	void cParvelle::BindMoverCallbacks(sMover& io_mover)
	{
		const sStateBinding bindings[] = {
			{"MovingRight", &OnMoverMovingEnter, &OnMoverMovingRightUpdate},
			{"MovingLeft", &OnMoverMovingEnter, &OnMoverMovingLeftUpdate},
			{"WaitRight", &OnMoverWaitingEnter, nullptr},
			{"WaitLeft", &OnMoverWaitingEnter, nullptr},
		};
		BindStateCallbacks(io_mover.stateMachine, bindings, &io_mover);
	}

	void cParvelle::StepMover(sMover& io_mover, const float i_secondCount) const
	{
		// The sum the machine forms for its time in state, so the wait ends on the step a timed transition would.
		const float timeInState = io_mover.stateMachine.GetTimeInState() + i_secondCount;
		const float wait = io_mover.hasCrossed ? io_mover.wait : io_mover.wait + io_mover.delay;
		io_mover.stateMachine.SetBool(m_moverWaitOverIndex, timeInState >= wait);
		io_mover.stateMachine.Update(i_secondCount);
	}

	void cParvelle::MoveMover(sMover& io_mover, const float i_fractionChange)
	{
		float fraction = io_mover.travelFraction + i_fractionChange;
		if (fraction < 0.0f)
		{
			fraction = 0.0f;
		}
		else if (fraction > 1.0f)
		{
			fraction = 1.0f;
		}
		const Math::sVec3 position = io_mover.leftEnd + (io_mover.rightEnd - io_mover.leftEnd) * fraction;
		io_mover.stepDisplacement = position - io_mover.entity.position;
		io_mover.travelFraction = fraction;
		io_mover.entity.position = position;
		io_mover.entity.velocity = io_mover.stepDisplacement * StepsPerSecond;
	}

	void cParvelle::OnMoverMovingEnter(cStateMachine&, void* const io_userData)
	{
		sMover& mover = MoverOf(io_userData);
		mover.hasCrossed = true;
		mover.entity.SetEffect(mover.game->GetEffect(eTint::MoverMoving));
		mover.game->PlaySoundAt(eSound::MoverStarting, mover.entity.position);
	}

	void cParvelle::OnMoverMovingRightUpdate(
		cStateMachine& io_stateMachine, void* const io_userData, const float i_seconds)
	{
		sMover& mover = MoverOf(io_userData);
		MoveMover(mover, FractionOfTravel(mover, i_seconds));
		// Written after this update's transition check: the file sees it on the next step.
		io_stateMachine.SetFloat(mover.game->m_progressIndex, mover.travelFraction);
	}

	void cParvelle::OnMoverMovingLeftUpdate(
		cStateMachine& io_stateMachine, void* const io_userData, const float i_seconds)
	{
		sMover& mover = MoverOf(io_userData);
		MoveMover(mover, -FractionOfTravel(mover, i_seconds));
		io_stateMachine.SetFloat(mover.game->m_progressIndex, mover.travelFraction);
	}

	void cParvelle::OnMoverWaitingEnter(cStateMachine&, void* const io_userData)
	{
		sMover& mover = MoverOf(io_userData);
		mover.entity.SetEffect(mover.game->GetEffect(eTint::MoverWaiting));
		// Standing still: a player on it is carried nowhere.
		mover.entity.velocity = {};
		mover.stepDisplacement = {};
	}
}
