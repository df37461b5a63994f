// fsmdump's descriptions of a loaded state machine definition: readable text that names every
// parameter, state and condition, or a Graphviz graph of its states and transitions.
//
// They only read the definition's views; loading and printing are the caller's. Any thread.
#pragma once

#include <StateMachine/cStateMachineDefinition.h>

#include <string>

namespace brenvik::FsmDump
{
	// Parameters with types and defaults, the any-state transitions, then each state with its
	// own transitions in the order they are tried; i_title heads it (usually the file name).
	std::string DescribeAsText(const cStateMachineDefinition& i_definition, const std::string& i_title);
	// A dot digraph named i_graphName; edge labels carry the order in which transitions are tried.
	std::string DescribeAsDot(const cStateMachineDefinition& i_definition, const std::string& i_graphName);
	// One condition as the source writes it: "jumpPressed", "not isOnGround", "verticalSpeed < 0".
	std::string DescribeCondition(const cStateMachineDefinition& i_definition, const sConditionRecord& i_condition);
}
