// State machine files for tests, written byte by byte the way the format lays them out (not
// through the engine's records, so a wrong record layout shows), and loaded with the engine.
//
// sFsmLayout is the raw file: every field and count can be set to anything, for malformed
// files. cFsmMachine builds a valid layout from states and transitions, for instance tests.
#pragma once

#include <StateMachine/cStateMachineDefinition.h>

#include <string>
#include <vector>

namespace brenvik::Testing
{
	struct sFsmParameter
	{
		float defaultValue = 0.0f;
		uint16_t nameOffset = 0;
		uint8_t type = 0;
	};

	struct sFsmState
	{
		uint16_t firstTransition = 0;
		uint16_t transitionCount = 0;
		uint16_t nameOffset = 0;
	};

	struct sFsmTransition
	{
		float minimumTimeInState = 0.0f;
		uint16_t targetState = 0;
		uint16_t firstCondition = 0;
		uint16_t conditionCount = 0;
	};

	struct sFsmCondition
	{
		float value = 0.0f;
		uint16_t parameterIndex = 0;
		uint8_t comparison = 0;
	};

	struct sFsmLayout
	{
		uint16_t version = 1;
		uint16_t initialState = 0;
		uint16_t anyStateTransitionCount = 0;
		std::vector<sFsmParameter> parameters;
		std::vector<sFsmState> states;
		std::vector<sFsmTransition> transitions;
		std::vector<sFsmCondition> conditions;
		// The name block as stored, NULs included; its size is the header's nameBlockSize.
		std::string names;
		// What fills the bytes the format marks "not read".
		uint8_t unusedByte = 0xAB;

		// Appends i_name and its NUL to the name block and returns its offset.
		uint16_t AddName(const std::string& i_name);
		// The file: header counts from the tables' sizes.
		std::string ToBytes() const;
	};

	// 2 parameters (speed: float 1.5, jump: trigger), 2 states (Idle, Run), 3 transitions (any
	// state -> Idle when jump; Idle -> Run when speed > 0; Run -> Idle after 0.5 s), 2 conditions
	// and 20 name bytes: 16 + 16 + 16 + 36 + 16 + 20 = 120 bytes.
	sFsmLayout ExampleLayout();

	// Writes i_bytes to i_path (in the current directory) and loads it; null on failure.
	cStateMachineDefinition* LoadFsmBytes(const std::string& i_bytes, const std::string& i_path = "test.fsmbin");

	// A valid machine by parts: own transitions are laid out per state, any-state ones first.
	class cFsmMachine
	{
	public:
		static constexpr uint16_t AnyState = 0xFFFF;

		uint16_t AddParameter(const std::string& i_name, eParameterType i_type, float i_defaultValue = 0.0f);
		uint16_t AddState(const std::string& i_name);
		// From i_fromState (or AnyState) to i_toState, in the order added.
		void AddTransition(uint16_t i_fromState, uint16_t i_toState, float i_minimumTimeInState = 0.0f,
			const std::vector<sFsmCondition>& i_conditions = {});
		void SetInitialState(const uint16_t i_state) { m_initialState = i_state; }

		sFsmLayout ToLayout() const;
		// Loads the machine with the engine's loader; the caller owns the reference.
		cStateMachineDefinition* Load() const;

	private:
		struct sTransition
		{
			uint16_t fromState;
			uint16_t toState;
			float minimumTimeInState;
			std::vector<sFsmCondition> conditions;
		};

		std::vector<std::pair<std::string, sFsmParameter>> m_parameters;
		std::vector<std::string> m_stateNames;
		std::vector<sTransition> m_transitions;
		uint16_t m_initialState = 0;
	};

	// A condition on parameter i_parameter.
	sFsmCondition Condition(uint16_t i_parameter, eComparison i_comparison, float i_value = 0.0f);
}
