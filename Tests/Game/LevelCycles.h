// LevelCycles: how many steps a course's mover's and gate's cycles take, worked out from the course's
// records and the gate's machine as the game steps them. They run on whatever the player does, so
// anything that replays keys against them (the soak) has to wait for their phase; a test holds the
// game to these figures. Any thread.
#pragma once

#include <Course/CourseFileFormat.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <cstdint>

namespace brenvik::Testing
{
	// How long i_state lasts on its own: the time of its unconditional timed transition, 0 without one.
	float TimedStateSeconds(const cStateMachineDefinition& i_machine, const char* i_state);
	// The steps a state of i_seconds lasts: its time is a float sum of steps, over on the step it reaches i_seconds.
	uint64_t StepsToLast(float i_seconds, float i_stepSeconds);
	// Two waits and two crossings, each crossing ending on the step after its last move reached its end.
	uint64_t MoverCycleSteps(const CourseFormat::sMoverRecord& i_mover, float i_stepSeconds);
	// Closed (its shut), Opening, Open, Closing, the moving states as long as their timed transitions in i_machine.
	uint64_t GateCycleSteps(
		const CourseFormat::sGateRecord& i_gate, const cStateMachineDefinition& i_machine, float i_stepSeconds);

	struct sLevelCycles
	{
		uint64_t moverSteps = 0;
		uint64_t gateSteps = 0;
	};
	// The first mover's and gate's cycles of data/courses/<i_course>.coursebin with data/statemachines/gate.fsmbin,
	// from the working directory; false, with the reader's line, when either cannot be read or the course lacks one.
	bool ReadLevelCycles(const char* i_course, float i_stepSeconds, sLevelCycles& o_cycles);
}
