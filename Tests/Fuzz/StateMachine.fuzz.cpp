// Any bytes as a .fsmbin file. A definition that loads runs in an instance for many updates
// with random parameter writes (indices past the end and of the wrong type included): the
// current state stays a state of the file, each enter is matched by the exit before it, and the
// progress stays in [0, 1].
#include "FuzzSupport.h"

#include <StateMachine/cStateMachine.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <cmath>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.fsmbin";
	constexpr int UpdateCount = 1000;

	// Every callback reaches the same one through its void pointer, so each call can be checked
	// against the one before it.
	struct sWatch
	{
		uint16_t enteredState = cStateMachineDefinition::InvalidIndex;
		// Starting outside means the first callback must be an enter, since an exit or an update
		// needs this to be true.
		bool isInside = false;
	};

	void OnEnter(cStateMachine& io_machine, void* const io_watch)
	{
		auto& watch = *static_cast<sWatch*>(io_watch);
		Fuzz::Require(!watch.isInside, "a state was entered before the last one was left");
		watch.isInside = true;
		// By now the machine must already name the new state, while OnExit needs it to name the
		// old one still. Going from state 2 to 5, the exit sees 2 and the enter sees 5.
		watch.enteredState = io_machine.GetCurrentState();
	}

	void OnExit(cStateMachine& io_machine, void* const io_watch)
	{
		auto& watch = *static_cast<sWatch*>(io_watch);
		Fuzz::Require(watch.isInside && watch.enteredState == io_machine.GetCurrentState(),
			"a state was left that wasn't the one entered");
		watch.isInside = false;
	}

	void OnUpdate(cStateMachine& io_machine, void* const io_watch, float)
	{
		auto& watch = *static_cast<sWatch*>(io_watch);
		Fuzz::Require(watch.isInside && watch.enteredState == io_machine.GetCurrentState(),
			"a state was updated that wasn't entered");
	}

	void CheckNames(const cStateMachineDefinition& i_definition)
	{
		const auto parameters = i_definition.GetParameters();
		for (size_t i = 0; i < parameters.size(); ++i)
		{
			const uint16_t found = i_definition.FindParameterIndex(i_definition.GetName(parameters[i].nameOffset));
			// Leaves room for repeated names: if parameters 1 and 3 share a name, looking up 3's
			// name may give 1. An index after i would mean that a match was passed over.
			Fuzz::Require(found <= i, "a parameter isn't found by its own name");
		}
		const auto states = i_definition.GetStates();
		for (size_t i = 0; i < states.size(); ++i)
		{
			const uint16_t found = i_definition.FindStateIndex(i_definition.GetName(states[i].nameOffset));
			Fuzz::Require(found <= i, "a state isn't found by its own name");
		}
	}

	// Mostly a parameter of the file, sometimes the one past the end or no parameter at all.
	uint16_t ChooseParameter(Fuzz::cRandom& io_random, const uint16_t i_count)
	{
		if (io_random.Below(16) == 0)
		{
			return cStateMachineDefinition::InvalidIndex;
		}
		// The 1 added lets the draw reach the count itself: with 3 parameters it gives 0 to 3, and
		// with none it gives 0, which is already past the end.
		return static_cast<uint16_t>(io_random.Below(static_cast<uint64_t>(i_count) + 1));
	}

	void WriteParameter(cStateMachine& io_machine, Fuzz::cRandom& io_random, const uint16_t i_count)
	{
		// The setter is drawn apart from the index, without a look at the parameter's type, so a
		// float may be written to a trigger.
		const uint16_t index = ChooseParameter(io_random, i_count);
		switch (io_random.Below(3))
		{
		case 0: io_machine.SetFloat(index, io_random.NextFloat()); break;
		case 1: io_machine.SetBool(index, io_random.Below(2) == 0); break;
		default: io_machine.SetTrigger(index); break;
		}
	}

	// The machine lives only in this function, so its reference on the definition must be gone on
	// return, before the caller counts.
	void Run(cStateMachineDefinition& io_definition, Fuzz::cRandom& io_random)
	{
		cStateMachine machine;
		Fuzz::ResetLineCount();
		const cOutcome outcome = machine.Initialize(&io_definition, "fuzz");
		Fuzz::RequireLoggedFailure(outcome, "cStateMachine::Initialize");
		if (outcome.Failed())
		{
			return;
		}
		const uint16_t stateCount = static_cast<uint16_t>(io_definition.GetStates().size());
		const uint16_t parameterCount = static_cast<uint16_t>(io_definition.GetParameters().size());
		sWatch watch;
		// The last pass uses an index no state has. The callbacks are set after Initialize, so the
		// initial state's enter has to come from a later Update for the watch to see it.
		for (uint16_t state = 0; state <= stateCount; ++state)
		{
			machine.SetStateCallbacks(state, {&OnEnter, &OnUpdate, &OnExit, &watch});
		}
		for (int update = 0; update < UpdateCount; ++update)
		{
			for (uint64_t writes = io_random.Below(3); writes > 0; --writes)
			{
				WriteParameter(machine, io_random, parameterCount);
			}
			machine.Update(static_cast<float>(io_random.Below(100)) / 200.0f);
			Fuzz::Require(machine.GetCurrentState() < stateCount, "the current state isn't a state of the file");
			const float progress = machine.GetProgress();
			// A NaN fails this too, since both comparisons are false for it.
			Fuzz::Require(progress >= 0.0f && progress <= 1.0f, "the progress is outside [0, 1]");
			machine.IsTriggerSet(ChooseParameter(io_random, parameterCount));
			machine.GetParameterValue(ChooseParameter(io_random, parameterCount));
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("statemachine", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	Fuzz::ResetLineCount();
	cStateMachineDefinition* definition = nullptr;
	const cOutcome outcome = cStateMachineDefinition::Load(InputPath, definition);
	Fuzz::RequireLoggedFailure(outcome, "cStateMachineDefinition::Load");
	Fuzz::Require(outcome.Succeeded() == (definition != nullptr), "the definition's outcome disagrees with it");
	if (definition == nullptr)
	{
		return 0;
	}
	CheckNames(*definition);
	// Seeding from the input makes a failing input repeat the same writes and step lengths.
	Fuzz::cRandom random(i_data, i_size);
	Run(*definition, random);
	Fuzz::Require(definition->DecrementReferenceCount() == 0, "an instance kept a reference on its definition");
	return 0;
}
