/*
 * Compiles a state machine written by name into a binary file of tables that refer to each other
 * by 16-bit index. ReadMachine fills an sMachine, CheckLimits makes sure that its totals fit,
 * WarnAboutUnreachableStates looks for dead states, and WriteMachine lays out the bytes. The steps
 * must run in that order, because the later ones index and narrow without checking. The readers
 * report problems by calling Fail on the table at hand, and the code relies on such a failure
 * showing in HasError of the source table.
 */
#include "BuildStateMachine.h"

#include <StateMachine/StateMachineFile.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <optional>

namespace brenvik::Assets
{
	namespace
	{
		// The largest value of a 16-bit field, 65535.
		constexpr size_t LargestCount = 0xFFFF;

		struct sCondition
		{
			uint16_t parameterIndex = 0;
			eComparison comparison = eComparison::IsSet;
			// Stays 0 for the conditions that only test whether a parameter is set.
			float value = 0.0f;
		};

		struct sTransition
		{
			uint16_t targetState = 0;
			float minimumTime = 0.0f;
			std::vector<sCondition> conditions;
		};

		struct sParameter
		{
			std::string name;
			eParameterType type = eParameterType::Float;
			// A bool is held as 1 or 0, so that every type shares one float field.
			float defaultValue = 0.0f;
		};

		struct sState
		{
			std::string name;
			std::vector<sTransition> transitions;
		};

		// The whole machine with its names resolved. An entry's position in parameters or states
		// is the index the file uses for it, so neither may be reordered after reading.
		struct sMachine
		{
			std::vector<sParameter> parameters;
			std::vector<sState> states;
			std::vector<sTransition> anyStateTransitions;
			uint16_t initialState = 0;
		};

		using tIndexByName = std::map<std::string, uint16_t>;

		struct sComparisonName
		{
			const char* text;
			eComparison comparison;
		};
		// IsSet has no text of its own: ReadCondition picks it for a condition of one part. Both
		// "~=" and "!=" mean NotEqual.
		constexpr sComparisonName ComparisonNames[] = {
			{"<", eComparison::LessThan},
			{"<=", eComparison::LessThanOrEqual},
			{">", eComparison::GreaterThan},
			{">=", eComparison::GreaterThanOrEqual},
			{"==", eComparison::Equal},
			{"~=", eComparison::NotEqual},
			{"!=", eComparison::NotEqual},
		};

		std::string Quoted(const std::string& i_text)
		{
			return "\"" + i_text + "\"";
		}

		// A finite number that a 32-bit float holds.
		std::optional<float> ToFloat(const double i_value)
		{
			// Checked before the cast, since converting a double beyond the float range is
			// undefined. 1e39 is refused, as FLT_MAX is about 3.4e38, while 1e-50 passes and
			// becomes 0.
			if (!std::isfinite(i_value) || std::fabs(i_value) > FLT_MAX)
			{
				return std::nullopt;
			}
			return static_cast<float>(i_value);
		}

		// The name at i_key: a non-empty text without NUL bytes, since the file ends names with one.
		std::string ReadName(const cLuaTable& i_table, const char* const i_key)
		{
			const std::string name = i_table.GetString(i_key);
			// After a failed read the text means nothing, so callers look at HasError before they
			// use the name.
			if (i_table.HasError())
			{
				return name;
			}
			if (name.empty())
			{
				i_table.Fail(i_key, "a name can't be empty");
			}
			else if (name.find('\0') != std::string::npos)
			{
				i_table.Fail(i_key, "a name can't contain a NUL byte");
			}
			return name;
		}

		// Calls i_readItem(item table, 1-based index) for every item of the optional list at i_key.
		template <typename tReadItem>
		void ForEachItem(const cLuaTable& i_table, const char* const i_key, tReadItem&& i_readItem)
		{
			// A missing list counts as an empty one.
			if (!i_table.Has(i_key))
			{
				return;
			}
			const cLuaTable list = i_table.GetTable(i_key);
			const size_t length = list.GetLength();
			// Stops at the first item that fails, so that one mistake isn't followed by messages
			// about later items.
			for (size_t index = 1; index <= length && !list.HasError(); ++index)
			{
				const cLuaTable item = list.GetTable(index);
				if (!item.HasError())
				{
					i_readItem(item, index);
				}
			}
		}

		void ReadParameter(const cLuaTable& i_item, sMachine& io_machine, tIndexByName& io_parameters)
		{
			sParameter parameter;
			parameter.name = ReadName(i_item, "name");
			const std::string type = i_item.GetString("type");
			if (i_item.HasError())
			{
				return;
			}
			// The index is the size before the push_back below, which is the slot this parameter
			// is about to take: the third one gets 2. Past 65535 the cast wraps, but the result
			// still lies inside the vector, and CheckLimits refuses the machine before anything is
			// written.
			if (!io_parameters.emplace(parameter.name, static_cast<uint16_t>(io_machine.parameters.size())).second)
			{
				i_item.Fail("name", "there is already a parameter named " + Quoted(parameter.name));
				return;
			}
			if (type == "float")
			{
				parameter.type = eParameterType::Float;
				const std::optional<float> value = ToFloat(i_item.GetNumber("default", 0.0));
				if (!value)
				{
					i_item.Fail("default", "expected a number that a 32-bit float holds");
				}
				// The 0 only fills the field after a failure; the recorded error already stops the
				// build.
				parameter.defaultValue = value.value_or(0.0f);
			}
			else if (type == "bool")
			{
				parameter.type = eParameterType::Bool;
				parameter.defaultValue = i_item.GetBoolean("default", false) ? 1.0f : 0.0f;
			}
			else if (type == "trigger")
			{
				parameter.type = eParameterType::Trigger;
				if (i_item.Has("default"))
				{
					i_item.Fail(
						"default", "a trigger has no default: it starts unset and is cleared after every update");
				}
			}
			else
			{
				i_item.Fail("type", "expected \"float\", \"bool\" or \"trigger\", got " + Quoted(type));
			}
			// Also reached after a bad type or default, so that the index entered in io_parameters
			// has its entry.
			io_machine.parameters.push_back(parameter);
		}

		// { name }: the parameter is set; { "not", name }: it is not; { name, comparison, value }.
		std::optional<sCondition> ReadCondition(
			const cLuaTable& i_item, const sMachine& i_machine, const tIndexByName& i_parameters)
		{
			// The number of parts decides the form: one tests that the parameter is set, two that
			// it is not, three compare it with a value.
			const size_t length = i_item.GetLength();
			if (length < 1 || length > 3)
			{
				i_item.Fail("expected { parameter }, { \"not\", parameter } or { parameter, comparison, value }");
				return std::nullopt;
			}
			const bool isNegation = length == 2;
			// HasError is asked last because GetString itself may fail. Its own message then
			// stands, and the check after the next read returns.
			if (isNegation && i_item.GetString(1) != "not" && !i_item.HasError())
			{
				i_item.Fail("a condition of two parts is { \"not\", parameter }");
				return std::nullopt;
			}
			const std::string name = i_item.GetString(isNegation ? 2 : 1);
			if (i_item.HasError())
			{
				return std::nullopt;
			}
			const auto found = i_parameters.find(name);
			if (found == i_parameters.end())
			{
				i_item.Fail("there is no parameter named " + Quoted(name));
				return std::nullopt;
			}
			sCondition condition;
			condition.parameterIndex = found->second;
			const eParameterType type = i_machine.parameters[found->second].type;
			// One or two parts fit bools and triggers only, three fit floats only, so the type and
			// the length must agree.
			if (length < 3)
			{
				if (type == eParameterType::Float)
				{
					i_item.Fail(
						"the float " + Quoted(name) + " is compared with a value: { " + Quoted(name) + ", \"~=\", 0 }");
					return std::nullopt;
				}
				// "Not set" is stored as Equal to 0, the value left in the condition, which
				// matches the 0 that stands for false.
				condition.comparison = isNegation ? eComparison::Equal : eComparison::IsSet;
				return condition;
			}
			if (type != eParameterType::Float)
			{
				i_item.Fail("only floats are compared with a value; test " + Quoted(name) + " with { " + Quoted(name) +
					" } or { \"not\", " + Quoted(name) + " }");
				return std::nullopt;
			}
			const std::string comparison = i_item.GetString(2);
			const double value = i_item.GetNumber(3);
			if (i_item.HasError())
			{
				return std::nullopt;
			}
			const sComparisonName* match = nullptr;
			for (const sComparisonName& candidate : ComparisonNames)
			{
				// The loop runs on after a match, which is harmless because the texts all differ.
				match = comparison == candidate.text ? &candidate : match;
			}
			if (!match)
			{
				i_item.Fail("expected a comparison (< <= > >= == ~=), got " + Quoted(comparison));
				return std::nullopt;
			}
			const std::optional<float> floatValue = ToFloat(value);
			if (!floatValue)
			{
				i_item.Fail("expected a value that a 32-bit float holds");
				return std::nullopt;
			}
			condition.comparison = match->comparison;
			condition.value = *floatValue;
			return condition;
		}

		// Appends one transition to io_transitions. i_states must already hold every state's name
		// and i_machine every parameter, because both are looked up here.
		void ReadTransition(const cLuaTable& i_item, const sMachine& i_machine, const tIndexByName& i_parameters,
			const tIndexByName& i_states, std::vector<sTransition>& io_transitions)
		{
			sTransition transition;
			const std::string target = i_item.GetString("to");
			const std::optional<float> minimumTime = ToFloat(i_item.GetNumber("minimumTime", 0.0));
			if (i_item.HasError())
			{
				return;
			}
			const auto found = i_states.find(target);
			if (found == i_states.end())
			{
				i_item.Fail("to", "there is no state named " + Quoted(target));
				return;
			}
			// The empty optional is tested first, as reading its value would be undefined.
			if (!minimumTime || *minimumTime < 0.0f)
			{
				i_item.Fail("minimumTime", "expected seconds from 0 that a 32-bit float holds");
				return;
			}
			transition.targetState = found->second;
			transition.minimumTime = *minimumTime;
			// Without a "when" list the transition is kept with no conditions. A condition that
			// fails is left out, but its recorded error fails the whole build.
			ForEachItem(i_item, "when",
				[&](const cLuaTable& i_condition, size_t)
				{
					if (const std::optional<sCondition> condition = ReadCondition(i_condition, i_machine, i_parameters))
					{
						transition.conditions.push_back(*condition);
					}
				});
			io_transitions.push_back(std::move(transition));
		}

		// Reads in order of dependence: parameters before the conditions that name them, and all
		// state names before the initial state and the transitions. The list of states is
		// therefore gone through twice.
		void ReadMachine(const cLuaTable& i_source, sMachine& o_machine)
		{
			tIndexByName parameters;
			ForEachItem(i_source, "parameters",
				[&](const cLuaTable& i_item, size_t) { ReadParameter(i_item, o_machine, parameters); });
			// Names first, so that a transition may lead to a state written after it.
			tIndexByName states;
			// Read without asking Has, because this list is required, unlike those that go through
			// ForEachItem.
			const cLuaTable stateList = i_source.GetTable("states");
			if (!i_source.HasError() && stateList.GetLength() == 0)
			{
				i_source.Fail("states", "a state machine needs at least one state");
			}
			for (size_t index = 1; index <= stateList.GetLength() && !i_source.HasError(); ++index)
			{
				const cLuaTable item = stateList.GetTable(index);
				sState state;
				state.name = ReadName(item, "name");
				// After a failed read the name isn't entered, so a second bad name isn't reported
				// as a duplicate.
				if (!i_source.HasError() &&
					!states.emplace(state.name, static_cast<uint16_t>(o_machine.states.size())).second)
				{
					item.Fail("name", "there is already a state named " + Quoted(state.name));
				}
				o_machine.states.push_back(state);
			}
			const std::string initialState = i_source.GetString("initialState");
			if (i_source.HasError())
			{
				return;
			}
			const auto initial = states.find(initialState);
			if (initial == states.end())
			{
				i_source.Fail("initialState", "there is no state named " + Quoted(initialState));
				return;
			}
			o_machine.initialState = initial->second;
			ForEachItem(i_source, "anyState",
				[&](const cLuaTable& i_item, size_t)
				{ ReadTransition(i_item, o_machine, parameters, states, o_machine.anyStateTransitions); });
			// Lua lists count from 1 and the vector from 0, hence index - 1. No state is added
			// during this pass, so the reference held by the callback stays valid.
			for (size_t index = 1; index <= o_machine.states.size() && !i_source.HasError(); ++index)
			{
				sState& state = o_machine.states[index - 1];
				ForEachItem(stateList.GetTable(index), "transitions",
					[&](const cLuaTable& i_item, size_t)
					{ ReadTransition(i_item, o_machine, parameters, states, state.transitions); });
			}
		}

		size_t CountConditions(const std::vector<sTransition>& i_transitions)
		{
			size_t count = 0;
			for (const sTransition& transition : i_transitions)
			{
				count += transition.conditions.size();
			}
			return count;
		}

		// The limits of the file's 16-bit fields; a problem names the first one passed.
		bool CheckLimits(const cLuaTable& i_source, const sMachine& i_machine)
		{
			// Added up as size_t, so that a total over the limit is seen rather than wrapped.
			size_t transitionCount = i_machine.anyStateTransitions.size();
			size_t conditionCount = CountConditions(i_machine.anyStateTransitions);
			size_t nameBlockSize = 0;
			for (const sParameter& parameter : i_machine.parameters)
			{
				// The extra byte is the NUL that ends each name: "speed" takes 6.
				nameBlockSize += parameter.name.size() + 1;
			}
			for (const sState& state : i_machine.states)
			{
				transitionCount += state.transitions.size();
				conditionCount += CountConditions(state.transitions);
				nameBlockSize += state.name.size() + 1;
			}
			// These five totals cover the other 16-bit fields too: no single transition or state
			// can hold more than the total, and the first indices and name offsets never pass it.
			const struct
			{
				size_t count;
				const char* what;
			} limits[] = {
				{i_machine.parameters.size(), "parameters"},
				{i_machine.states.size(), "states"},
				{transitionCount, "transitions"},
				{conditionCount, "conditions"},
				{nameBlockSize, "bytes of names"},
			};
			for (const auto& limit : limits)
			{
				if (limit.count > LargestCount)
				{
					i_source.Fail("there are " + std::to_string(limit.count) + " " + limit.what +
						", but a state "
						"machine file holds at most " +
						std::to_string(LargestCount));
					return false;
				}
			}
			return true;
		}

		// States that no chain of transitions from the initial state leads to. Any-state
		// transitions lead from every reached state (and never from a state to itself).
		void WarnAboutUnreachableStates(const sMachine& i_machine, std::vector<std::string>& o_warnings)
		{
			std::vector<bool> isReached(i_machine.states.size(), false);
			std::vector<uint16_t> pending = {i_machine.initialState};
			isReached[i_machine.initialState] = true;
			const auto reach = [&](const uint16_t i_state)
			{
				if (!isReached[i_state])
				{
					// Marked when queued, not when visited, so each state is queued once and
					// cycles come to an end.
					isReached[i_state] = true;
					pending.push_back(i_state);
				}
			};
			// Once is enough: these transitions have the same targets from whichever state they
			// are taken.
			for (const sTransition& transition : i_machine.anyStateTransitions)
			{
				reach(transition.targetState);
			}
			while (!pending.empty())
			{
				const uint16_t state = pending.back();
				pending.pop_back();
				for (const sTransition& transition : i_machine.states[state].transitions)
				{
					reach(transition.targetState);
				}
			}
			for (size_t index = 0; index < isReached.size(); ++index)
			{
				if (!isReached[index])
				{
					// Counted from 1, as in the source's list.
					o_warnings.push_back("states[" + std::to_string(index + 1) +
						"]: no transition leads to the state " + Quoted(i_machine.states[index].name) +
						" from the initial state " + Quoted(i_machine.states[i_machine.initialState].name));
				}
			}
		}

		// Writes records of 12 bytes. io_firstCondition carries the running position in the shared
		// table of conditions from call to call: starting at 0, transitions with 2, 0 and 3
		// conditions get 0, 2 and 2, and leave 5 for the next call.
		void WriteTransitions(
			const std::vector<sTransition>& i_transitions, uint16_t& io_firstCondition, cByteWriter& o_bytes)
		{
			for (const sTransition& transition : i_transitions)
			{
				o_bytes.WriteF32(transition.minimumTime);
				o_bytes.WriteU16(transition.targetState);
				o_bytes.WriteU16(io_firstCondition);
				o_bytes.WriteU16(static_cast<uint16_t>(transition.conditions.size()));
				o_bytes.WriteU16(0);
				io_firstCondition = static_cast<uint16_t>(io_firstCondition + transition.conditions.size());
			}
		}

		// Writes records of 8 bytes. The lists must be passed in the same order as to
		// WriteTransitions, or the first indices written there point at the wrong conditions.
		void WriteConditions(const std::vector<sTransition>& i_transitions, cByteWriter& o_bytes)
		{
			for (const sTransition& transition : i_transitions)
			{
				for (const sCondition& condition : transition.conditions)
				{
					o_bytes.WriteF32(condition.value);
					o_bytes.WriteU16(condition.parameterIndex);
					o_bytes.WriteU8(static_cast<uint8_t>(condition.comparison));
					o_bytes.WriteU8(0);
				}
			}
		}

		// The tables in file order: any-state transitions first, then each state's own in state
		// order; conditions in the order of their transitions; names of parameters, then states.
		void WriteMachine(const sMachine& i_machine, cByteWriter& o_bytes)
		{
			// The narrowing casts here and below lose nothing only because CheckLimits has passed
			// the same totals.
			uint16_t transitionCount = static_cast<uint16_t>(i_machine.anyStateTransitions.size());
			uint16_t conditionCount = static_cast<uint16_t>(CountConditions(i_machine.anyStateTransitions));
			uint16_t nameBlockSize = 0;
			for (const sParameter& parameter : i_machine.parameters)
			{
				nameBlockSize = static_cast<uint16_t>(nameBlockSize + parameter.name.size() + 1);
			}
			for (const sState& state : i_machine.states)
			{
				transitionCount = static_cast<uint16_t>(transitionCount + state.transitions.size());
				conditionCount = static_cast<uint16_t>(conditionCount + CountConditions(state.transitions));
				nameBlockSize = static_cast<uint16_t>(nameBlockSize + state.name.size() + 1);
			}
			// The header is eight 16-bit fields, 16 bytes. All the counts come before the tables
			// they describe.
			o_bytes.WriteU16(StateMachineFileVersion);
			o_bytes.WriteU16(static_cast<uint16_t>(i_machine.parameters.size()));
			o_bytes.WriteU16(static_cast<uint16_t>(i_machine.states.size()));
			o_bytes.WriteU16(transitionCount);
			o_bytes.WriteU16(conditionCount);
			o_bytes.WriteU16(i_machine.initialState);
			o_bytes.WriteU16(static_cast<uint16_t>(i_machine.anyStateTransitions.size()));
			o_bytes.WriteU16(nameBlockSize);

			// Runs on from parameters to states, because they share one block of names. Parameters
			// "speed" and "jump" get 0 and 6, and the first state gets 11.
			uint16_t nameOffset = 0;
			for (const sParameter& parameter : i_machine.parameters)
			{
				o_bytes.WriteF32(parameter.defaultValue);
				o_bytes.WriteU16(nameOffset);
				o_bytes.WriteU8(static_cast<uint8_t>(parameter.type));
				o_bytes.WriteU8(0);
				nameOffset = static_cast<uint16_t>(nameOffset + parameter.name.size() + 1);
			}
			// Each state's own transitions follow the any-state ones. With two of those, and
			// states of 3 and 1 transitions, the states start at 2 and 5.
			uint16_t firstTransition = static_cast<uint16_t>(i_machine.anyStateTransitions.size());
			for (const sState& state : i_machine.states)
			{
				o_bytes.WriteU16(firstTransition);
				o_bytes.WriteU16(static_cast<uint16_t>(state.transitions.size()));
				o_bytes.WriteU16(nameOffset);
				o_bytes.WriteU16(0);
				firstTransition = static_cast<uint16_t>(firstTransition + state.transitions.size());
				nameOffset = static_cast<uint16_t>(nameOffset + state.name.size() + 1);
			}
			uint16_t firstCondition = 0;
			WriteTransitions(i_machine.anyStateTransitions, firstCondition, o_bytes);
			for (const sState& state : i_machine.states)
			{
				WriteTransitions(state.transitions, firstCondition, o_bytes);
			}
			WriteConditions(i_machine.anyStateTransitions, o_bytes);
			for (const sState& state : i_machine.states)
			{
				WriteConditions(state.transitions, o_bytes);
			}
			// The order must match the one in which the offsets were handed out above.
			for (const sParameter& parameter : i_machine.parameters)
			{
				o_bytes.WriteTerminatedString(parameter.name);
			}
			for (const sState& state : i_machine.states)
			{
				o_bytes.WriteTerminatedString(state.name);
			}
		}
	}

	// Reads, checks, then writes, so a refused source adds neither bytes nor warnings.
	bool BuildStateMachineWithWarnings(
		const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error, std::vector<std::string>& o_warnings)
	{
		sMachine machine;
		ReadMachine(i_source, machine);
		if (!i_source.HasError())
		{
			// The result can be dropped because a failure is also recorded on i_source, which is
			// tested next.
			CheckLimits(i_source, machine);
		}
		if (i_source.HasError())
		{
			o_error = i_source.GetError();
			return false;
		}
		WarnAboutUnreachableStates(machine, o_warnings);
		WriteMachine(machine, o_bytes);
		return true;
	}

	bool BuildStateMachine(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		std::vector<std::string> warnings;
		const bool isBuilt = BuildStateMachineWithWarnings(i_source, o_bytes, o_error, warnings);
		for (const std::string& warning : warnings)
		{
			// Only noted on the table here; BuildLoadedSource prints them once the build has
			// succeeded. A failed build has none to pass on.
			i_source.Warn(warning);
		}
		return isBuilt;
	}
}
