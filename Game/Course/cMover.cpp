// The mover. When it waits and when it turns is mover.fsmbin's, which sees the travel fraction
// through its progress parameter.
#include "cMover.h"

#include "CourseObject.h"

#include <iWorldHost.h>
#include <StateBindings.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		// The renderer extrapolates with a velocity per second; a step is 1/60 s.
		constexpr float StepsPerSecond = 60.0f;
	}

	cOutcome cMover::Create(const sKind& i_kind, const CourseFormat::sMoverRecord& i_record, cMesh* const i_mesh,
		const iWorldHost& i_host, const std::string& i_name)
	{
		m_kind = &i_kind;
		m_host = &i_host;
		leftEnd = CourseObject::ToVec3(i_record.from);
		rightEnd = CourseObject::ToVec3(i_record.to);
		speed = i_record.speed;
		wait = i_record.wait;
		delay = i_record.delay;
		if (const cOutcome outcome =
				CourseObject::Start(*this, leftEnd, i_mesh, i_host.GetTintEffect(eTint::MoverWaiting),
					"data/colliders/mover.bincollider", i_kind.definition, i_name);
			!outcome)
		{
			return outcome;
		}
		const sStateBinding bindings[] = {
			{"MovingRight", &OnMovingEnter, &OnMovingRightUpdate},
			{"MovingLeft", &OnMovingEnter, &OnMovingLeftUpdate},
			{"WaitRight", &OnWaitingEnter, nullptr},
			{"WaitLeft", &OnWaitingEnter, nullptr},
		};
		BindStateCallbacks(stateMachine, bindings, this);
		return Outcomes::Success;
	}

	float cMover::FractionOfTravel(const float i_seconds) const
	{
		const Math::sVec3 travel = rightEnd - leftEnd;
		const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y + travel.z * travel.z);
		return (i_seconds * speed) / length;
	}

	void cMover::Step(const float i_secondCount)
	{
		// The sum the machine forms for its time in state, so the wait ends on the step a timed transition would.
		const float timeInState = stateMachine.GetTimeInState() + i_secondCount;
		const float waitNow = hasCrossed ? wait : wait + delay;
		stateMachine.SetBool(m_kind->waitOverIndex, timeInState >= waitNow);
		stateMachine.Update(i_secondCount);
	}

	void cMover::Move(const float i_fractionChange)
	{
		float fraction = travelFraction + i_fractionChange;
		if (fraction < 0.0f)
		{
			fraction = 0.0f;
		}
		else if (fraction > 1.0f)
		{
			fraction = 1.0f;
		}
		const Math::sVec3 position = leftEnd + (rightEnd - leftEnd) * fraction;
		stepDisplacement = position - entity.position;
		travelFraction = fraction;
		entity.position = position;
		entity.velocity = stepDisplacement * StepsPerSecond;
	}

	void cMover::Reset()
	{
		stateMachine.Restart();
		// Its delay holds its first wait of every run again.
		hasCrossed = false;
		travelFraction = 0.0f;
		entity.position = leftEnd;
		entity.velocity = {};
		// A player standing on it at the restart is carried nowhere on the restart's step.
		stepDisplacement = {};
		entity.SetEffect(m_host->GetTintEffect(eTint::MoverWaiting));
	}

	void cMover::Release()
	{
		CourseObject::Release(*this);
	}

	void cMover::OnMovingEnter(cStateMachine&, void* const io_userData)
	{
		cMover& mover = UserDataOf<cMover>(io_userData);
		mover.hasCrossed = true;
		mover.entity.SetEffect(mover.m_host->GetTintEffect(eTint::MoverMoving));
		mover.m_host->PlayWorldSoundAt(eSound::MoverStarting, mover.entity.position);
	}

	void cMover::OnMovingRightUpdate(cStateMachine& io_stateMachine, void* const io_userData, const float i_seconds)
	{
		cMover& mover = UserDataOf<cMover>(io_userData);
		mover.Move(mover.FractionOfTravel(i_seconds));
		// Written after this update's transition check: the file sees it on the next step.
		io_stateMachine.SetFloat(mover.m_kind->progressIndex, mover.travelFraction);
	}

	void cMover::OnMovingLeftUpdate(cStateMachine& io_stateMachine, void* const io_userData, const float i_seconds)
	{
		cMover& mover = UserDataOf<cMover>(io_userData);
		mover.Move(-mover.FractionOfTravel(i_seconds));
		io_stateMachine.SetFloat(mover.m_kind->progressIndex, mover.travelFraction);
	}

	void cMover::OnWaitingEnter(cStateMachine&, void* const io_userData)
	{
		cMover& mover = UserDataOf<cMover>(io_userData);
		mover.entity.SetEffect(mover.m_host->GetTintEffect(eTint::MoverWaiting));
		// Standing still: a player on it is carried nowhere.
		mover.entity.velocity = {};
		mover.stepDisplacement = {};
	}
}
