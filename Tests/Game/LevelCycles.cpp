/*
 * Counts the fixed steps in one full cycle of a course's first mover and first gate.
 * ReadLevelCycles loads the course and the gate's state machine, then adds up the steps of each
 * stage. Stages are counted by repeated float addition rather than division, so rounding can shift
 * a count by a step.
 */
#include "LevelCycles.h"

#include <Course/CourseFile.h>
#include <Math/sVec3.h>
#include <Platform/Release.h>

#include <cmath>
#include <string>

namespace brenvik::Testing
{
	// Takes the first own transition with no conditions and a positive minimum time as the state's
	// length; with none, the 0 adds no steps to a cycle.
	float TimedStateSeconds(const cStateMachineDefinition& i_machine, const char* const i_state)
	{
		const uint16_t state = i_machine.FindStateIndex(i_state);
		for (const sTransitionRecord& transition : i_machine.GetOwnTransitions(state))
		{
			if (transition.conditionCount == 0 && transition.minimumTimeInState > 0.0f)
			{
				return transition.minimumTimeInState;
			}
		}
		return 0.0f;
	}

	uint64_t StepsToLast(const float i_seconds, const float i_stepSeconds)
	{
		uint64_t steps = 0;
		// A part step counts as a whole one: 0.25 s at 0.1 s a step takes 3, and 0 s takes none.
		for (float time = 0.0f; !(time >= i_seconds); time += i_stepSeconds)
		{
			++steps;
		}
		return steps;
	}

	uint64_t MoverCycleSteps(const CourseFormat::sMoverRecord& i_mover, const float i_stepSeconds)
	{
		const Math::sVec3 travel = Math::sVec3{i_mover.to.x, i_mover.to.y, i_mover.to.z} -
			Math::sVec3{i_mover.from.x, i_mover.from.y, i_mover.from.z};
		const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y + travel.z * travel.z);
		const float stepFraction = (i_stepSeconds * i_mover.speed) / length;
		// Each way its own float sum. The update that enters a crossing makes its first move, and the machine sees
		// the end on the step after the move that reached it: a crossing lasts as many steps as it has moves.
		uint64_t crossings = 0;
		for (float fraction = 0.0f; fraction < 1.0f; fraction += stepFraction)
		{
			++crossings;
		}
		for (float fraction = 1.0f; fraction > 0.0f; fraction -= stepFraction)
		{
			++crossings;
		}
		// One wait at each end. With a 1 s wait, 0.5 s steps, speed 1 and length 2, that is 2 * 2
		// + (4 + 4) = 12.
		return 2 * StepsToLast(i_mover.wait, i_stepSeconds) + crossings;
	}

	uint64_t GateCycleSteps(
		const CourseFormat::sGateRecord& i_gate, const cStateMachineDefinition& i_machine, const float i_stepSeconds)
	{
		return StepsToLast(i_gate.shut, i_stepSeconds) +
			StepsToLast(TimedStateSeconds(i_machine, "Opening"), i_stepSeconds) +
			StepsToLast(i_gate.open, i_stepSeconds) +
			StepsToLast(TimedStateSeconds(i_machine, "Closing"), i_stepSeconds);
	}

	// On false, o_cycles is left as it was.
	bool ReadLevelCycles(const char* const i_course, const float i_stepSeconds, sLevelCycles& o_cycles)
	{
		sCourse course;
		const std::string path = std::string("data/courses/") + i_course + ".coursebin";
		if (!CourseFile::Load(path.c_str(), course) || course.movers.empty() || course.gates.empty())
		{
			return false;
		}
		cStateMachineDefinition* machine = nullptr;
		if (!cStateMachineDefinition::Load("data/statemachines/gate.fsmbin", machine))
		{
			return false;
		}
		o_cycles = {
			MoverCycleSteps(course.movers[0], i_stepSeconds), GateCycleSteps(course.gates[0], *machine, i_stepSeconds)};
		// Released only after GateCycleSteps has read its transitions.
		Release(machine);
		return true;
	}
}
