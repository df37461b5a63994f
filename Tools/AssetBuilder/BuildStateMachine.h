// The "statemachine" kind: a Lua table naming parameters, states and transitions, built into
// the exact .fsmbin bytes that cStateMachineDefinition::Load reads.
//
//	return {
//		parameters = {
//			{ name = "isOnGround", type = "bool" }, { name = "speed", type = "float", default = 0 },
//			{ name = "jumpPressed", type = "trigger" }, { name = "fellOut", type = "trigger" },
//		},
//		initialState = "Grounded",
//		anyState = { { to = "Respawning", when = { { "fellOut" } } } },
//		states = {
//			{ name = "Grounded", transitions = {
//				{ to = "Airborne", when = { { "jumpPressed" } } },
//				{ to = "Falling", minimumTime = 0.1, when = { { "not", "isOnGround" }, { "speed", "<", 0 } } },
//			} },
//			...
//		},
//	}
//
// Everything is written by name and resolved to indices here. Parameters are "float" (default a
// number, 0 if left out), "bool" (default true or false) or "trigger" (no default). A condition on
// a bool or a trigger is { parameter } (it is set) or { "not", parameter }; a float is compared
// with a number: { parameter, comparison, value } with one of < <= > >= == ~=. All conditions of
// a transition must hold. minimumTime (seconds, default 0) is the time the state must have lasted.
// Any-state transitions are tried from every state before the state's own, in the order written.
//
// Besides what the loader checks, it refuses unknown and duplicate names and conditions that do
// not fit their parameter's type, and warns about states that nothing can reach. Single-threaded.
#pragma once

#include "cByteWriter.h"
#include "cLuaTable.h"

#include <string>
#include <vector>

namespace brenvik::Assets
{
	// The builder of the kind table; its warnings go to standard error.
	bool BuildStateMachine(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
	// The same, handing the warnings back instead (one text each).
	bool BuildStateMachineWithWarnings(
		const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error, std::vector<std::string>& o_warnings);
}
