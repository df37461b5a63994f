/*
 * Turns a state machine definition into a text listing or a Graphviz digraph, leaving the
 * definition unchanged. DescribeAsText and DescribeAsDot walk the states in index order and pass
 * each group of transitions to a helper that appends to the string being built. Both helpers get
 * their wording from DescribeWhen, which joins the minimum time with DescribeCondition's text for
 * each condition. State, parameter and name references are followed without a range check, so the
 * definition must be consistent beforehand.
 */
#include "FsmDump.h"

#include <charconv>

namespace brenvik::FsmDump
{
	namespace
	{
		// The shortest text that reads back as the same float.
		std::string FormatFloat(const float i_value)
		{
			char text[32];
			// The shortest form of a float fits well within 32 characters, so the error code is
			// not examined. to_chars writes no terminating zero, hence the string built from two
			// pointers. 0.1f gives "0.1".
			const std::to_chars_result result = std::to_chars(text, text + sizeof(text), i_value);
			return std::string(text, result.ptr);
		}

		const char* ComparisonText(const eComparison i_comparison)
		{
			switch (i_comparison)
			{
			case eComparison::LessThan: return "<";
			case eComparison::LessThanOrEqual: return "<=";
			case eComparison::GreaterThan: return ">";
			case eComparison::GreaterThanOrEqual: return ">=";
			case eComparison::Equal: return "==";
			case eComparison::NotEqual: return "~=";
			case eComparison::IsSet: return "is set";
			}
			// Reached only by a value outside the enumerators above; the switch has no default.
			return "?";
		}

		std::string FormatValue(const eParameterType i_type, const float i_value)
		{
			// A Bool is held as a float. A value other than 0 or 1, say 0.5, is printed as a
			// number so that it stays visible.
			if (i_type == eParameterType::Bool && (i_value == 0.0f || i_value == 1.0f))
			{
				return i_value != 0.0f ? "true" : "false";
			}
			return FormatFloat(i_value);
		}

		std::string Counted(const size_t i_count, const char* const i_thing)
		{
			return std::to_string(i_count) + " " + i_thing + (i_count == 1 ? "" : "s");
		}

		// "after 0.5 s when a and not b", "always" when it needs neither; a graph's edges are
		// short of the "when".
		std::string DescribeWhen(const cStateMachineDefinition& i_definition, const sTransitionRecord& i_transition,
			const bool i_isForGraph = false)
		{
			std::string text;
			if (i_transition.minimumTimeInState != 0.0f)
			{
				text = "after " + FormatFloat(i_transition.minimumTimeInState) + " s";
			}
			// The separator first serves as the lead-in and then becomes " and ". For a graph, a
			// minimum time of 0.5 with the conditions a and not b gives "after 0.5 s, a and not
			// b"; without the time it gives "a and not b".
			const char* separator = i_isForGraph ? (text.empty() ? "" : ", ") : (text.empty() ? "when " : " when ");
			for (const sConditionRecord& condition : i_definition.GetConditions(i_transition))
			{
				text += separator + DescribeCondition(i_definition, condition);
				separator = " and ";
			}
			return text.empty() ? "always" : text;
		}

		std::string StateName(const cStateMachineDefinition& i_definition, const uint16_t i_state)
		{
			return i_definition.GetName(i_definition.GetStates()[i_state].nameOffset);
		}

		void AppendTransitions(const cStateMachineDefinition& i_definition,
			const std::span<const sTransitionRecord> i_transitions, const char* const i_indent, std::string& io_text)
		{
			if (i_transitions.empty())
			{
				io_text += std::string(i_indent) + "(no transitions)\n";
			}
			for (const sTransitionRecord& transition : i_transitions)
			{
				io_text += std::string(i_indent) + "-> " + StateName(i_definition, transition.targetState) + " " +
					DescribeWhen(i_definition, transition) + "\n";
			}
		}

		// A dot string: quotes, backslashes and line breaks escaped.
		std::string DotQuoted(const std::string& i_text)
		{
			std::string quoted = "\"";
			for (const char character : i_text)
			{
				if (character == '"' || character == '\\')
				{
					quoted += '\\';
				}
				quoted += character == '\n' ? std::string("\\n") : std::string(1, character);
			}
			return quoted + "\"";
		}

		void AppendDotEdges(const cStateMachineDefinition& i_definition, const std::string& i_from,
			const std::span<const sTransitionRecord> i_transitions, const char* const i_style, std::string& io_dot)
		{
			// The number shows the stored order of the transitions, which the graph's layout does
			// not. It restarts at 1 for each source node.
			int order = 1;
			for (const sTransitionRecord& transition : i_transitions)
			{
				const std::string label = std::to_string(order++) + ": " + DescribeWhen(i_definition, transition, true);
				// The target must be spelt like the nodes in DescribeAsDot, "s" and the state's
				// index. i_style goes inside the brackets after the label, so unless empty it must
				// begin with a comma.
				io_dot += "\t" + i_from + " -> s" + std::to_string(transition.targetState) +
					" [label=" + DotQuoted(label) + i_style + "];\n";
			}
		}
	}

	// The value of an IsSet condition is ignored. Equality with 0 reads as "not name" for types
	// other than Float, while a Float named speed keeps "speed == 0".
	std::string DescribeCondition(const cStateMachineDefinition& i_definition, const sConditionRecord& i_condition)
	{
		const sParameterRecord& parameter = i_definition.GetParameters()[i_condition.parameterIndex];
		const std::string name = i_definition.GetName(parameter.nameOffset);
		if (i_condition.comparison == eComparison::IsSet)
		{
			return name;
		}
		if (i_condition.comparison == eComparison::Equal && i_condition.value == 0.0f &&
			parameter.type != eParameterType::Float)
		{
			return "not " + name;
		}
		return name + " " + ComparisonText(i_condition.comparison) + " " +
			FormatValue(parameter.type, i_condition.value);
	}

	std::string DescribeAsText(const cStateMachineDefinition& i_definition, const std::string& i_title)
	{
		const sStateMachineFileHeader& header = i_definition.GetHeader();
		std::string text = i_title + ": " + Counted(header.parameterCount, "parameter") + ", " +
			Counted(header.stateCount, "state") + ", " + Counted(header.transitionCount, "transition") + " (" +
			std::to_string(header.anyStateTransitionCount) + " from any state), " +
			Counted(header.conditionCount, "condition") + "\n";

		text += "\nparameters\n";
		if (header.parameterCount == 0)
		{
			text += "  (none)\n";
		}
		for (size_t index = 0; index < header.parameterCount; ++index)
		{
			const sParameterRecord& parameter = i_definition.GetParameters()[index];
			text += "  " + std::to_string(index) + " " + i_definition.GetName(parameter.nameOffset) + ": " +
				GetParameterTypeName(parameter.type);
			// A trigger's default is left out when it is 0; the other types show theirs even then.
			if (parameter.type != eParameterType::Trigger || parameter.defaultValue != 0.0f)
			{
				text += ", default " + FormatValue(parameter.type, parameter.defaultValue);
			}
			text += "\n";
		}

		text += "\nany state (tried first, never to the current state)\n";
		AppendTransitions(i_definition, i_definition.GetAnyStateTransitions(), "  ", text);

		text += "\nstates\n";
		for (uint16_t index = 0; index < header.stateCount; ++index)
		{
			text += "  " + std::to_string(index) + " " + StateName(i_definition, index) +
				(index == header.initialState ? " (initial)" : "") + "\n";
			// The deeper indent sets a state's own transitions below its line; a state without any
			// gets "(no transitions)".
			AppendTransitions(i_definition, i_definition.GetOwnTransitions(index), "    ", text);
		}
		return text;
	}

	std::string DescribeAsDot(const cStateMachineDefinition& i_definition, const std::string& i_graphName)
	{
		const sStateMachineFileHeader& header = i_definition.GetHeader();
		std::string dot = "digraph " + DotQuoted(i_graphName) + "\n{\n";
		dot += "\trankdir=LR;\n";
		dot += "\tnode [shape=box, style=rounded];\n";
		dot += "\tstart [shape=point];\n";
		for (uint16_t index = 0; index < header.stateCount; ++index)
		{
			// Nodes are identified by index and the name is only a label, so two states of the
			// same name stay apart and no state can clash with "start" or "any".
			dot += "\ts" + std::to_string(index) + " [label=" + DotQuoted(StateName(i_definition, index)) + "];\n";
		}
		dot += "\tstart -> s" + std::to_string(header.initialState) + ";\n";
		// Without such transitions the node would stand in the graph with no edge, so it is left
		// out.
		if (header.anyStateTransitionCount > 0)
		{
			dot += "\tany [shape=plaintext, label=\"any state\"];\n";
			AppendDotEdges(i_definition, "any", i_definition.GetAnyStateTransitions(), ", style=dashed", dot);
		}
		for (uint16_t index = 0; index < header.stateCount; ++index)
		{
			// Appended in two steps: GCC 12 at -O3 sees a false overlap in "s" + number.
			std::string node = "s";
			node += std::to_string(index);
			AppendDotEdges(i_definition, node, i_definition.GetOwnTransitions(index), "", dot);
		}
		return dot + "}\n";
	}
}
