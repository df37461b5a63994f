/*
 * Turns hand-built state machine tables into the bytes of a file and loads that file with the
 * engine. Data goes one way: cFsmMachine keeps named parts in the order they were added, ToLayout
 * flattens them into index-based tables, ToBytes serialises those tables, and LoadFsmBytes writes
 * the bytes out and hands the path to the engine's loader. No step checks indices or counts, so a
 * layout that was altered by hand reaches the loader exactly as it was set.
 */
#include "FsmTestFile.h"

#include <cstring>
#include <fstream>

namespace brenvik::Testing
{
	namespace
	{
		void AppendU8(std::string& io_bytes, const uint8_t i_value)
		{
			io_bytes.push_back(static_cast<char>(i_value));
		}

		void AppendU16(std::string& io_bytes, const uint16_t i_value)
		{
			// Low byte first whatever the host's own order: 0x1234 is appended as 34 12.
			AppendU8(io_bytes, static_cast<uint8_t>(i_value & 0xFF));
			AppendU8(io_bytes, static_cast<uint8_t>(i_value >> 8));
		}

		void AppendF32(std::string& io_bytes, const float i_value)
		{
			uint32_t bits = 0;
			// Copying the bits avoids reading a float through an integer pointer, which is
			// undefined behaviour. 1.5f is 0x3FC00000 and ends up as 00 00 C0 3F, the low half
			// first.
			std::memcpy(&bits, &i_value, sizeof(bits));
			AppendU16(io_bytes, static_cast<uint16_t>(bits & 0xFFFF));
			AppendU16(io_bytes, static_cast<uint16_t>(bits >> 16));
		}
	}

	uint16_t sFsmLayout::AddName(const std::string& i_name)
	{
		// Taken before the append, so it points at the name's first character: on an empty block
		// "speed" gets 0 and the next name 6. Equal names are stored twice.
		const auto offset = static_cast<uint16_t>(names.size());
		names += i_name;
		names += '\0';
		return offset;
	}

	std::string sFsmLayout::ToBytes() const
	{
		std::string bytes;
		// The header is eight 16-bit fields, 16 bytes. The tables must follow in the order of
		// their counts here.
		AppendU16(bytes, version);
		AppendU16(bytes, static_cast<uint16_t>(parameters.size()));
		AppendU16(bytes, static_cast<uint16_t>(states.size()));
		AppendU16(bytes, static_cast<uint16_t>(transitions.size()));
		AppendU16(bytes, static_cast<uint16_t>(conditions.size()));
		AppendU16(bytes, initialState);
		AppendU16(bytes, anyStateTransitionCount);
		AppendU16(bytes, static_cast<uint16_t>(names.size()));
		for (const sFsmParameter& parameter : parameters)
		{
			AppendF32(bytes, parameter.defaultValue);
			AppendU16(bytes, parameter.nameOffset);
			AppendU8(bytes, parameter.type);
			AppendU8(bytes, unusedByte);
		}
		for (const sFsmState& state : states)
		{
			AppendU16(bytes, state.firstTransition);
			AppendU16(bytes, state.transitionCount);
			AppendU16(bytes, state.nameOffset);
			// Multiplying by 0x101 repeats the byte in both halves: 0xAB becomes 0xABAB.
			AppendU16(bytes, static_cast<uint16_t>(unusedByte * 0x101));
		}
		for (const sFsmTransition& transition : transitions)
		{
			AppendF32(bytes, transition.minimumTimeInState);
			AppendU16(bytes, transition.targetState);
			AppendU16(bytes, transition.firstCondition);
			AppendU16(bytes, transition.conditionCount);
			AppendU16(bytes, static_cast<uint16_t>(unusedByte * 0x101));
		}
		for (const sFsmCondition& condition : conditions)
		{
			AppendF32(bytes, condition.value);
			AppendU16(bytes, condition.parameterIndex);
			AppendU8(bytes, condition.comparison);
			AppendU8(bytes, unusedByte);
		}
		return bytes + names;
	}

	sFsmLayout ExampleLayout()
	{
		sFsmLayout layout;
		const uint16_t speed = layout.AddName("speed");
		const uint16_t jump = layout.AddName("jump");
		const uint16_t idle = layout.AddName("Idle");
		const uint16_t run = layout.AddName("Run");
		// The name offsets are 0, 6, 11 and 16, each one past the previous name's NUL.
		layout.parameters = {{1.5f, speed, 0}, {0.0f, jump, 2}};
		layout.states = {{1, 1, idle}, {2, 1, run}};
		layout.anyStateTransitionCount = 1;
		// Transition 0 is the any-state one, so the states' own begin at index 1. The last has no
		// conditions, and its first condition, 2, is one past the table's end.
		layout.transitions = {{0.0f, 0, 0, 1}, {0.0f, 1, 1, 1}, {0.5f, 0, 2, 0}};
		layout.conditions = {{0.0f, 1, 6}, {0.0f, 0, 2}};
		return layout;
	}

	cStateMachineDefinition* LoadFsmBytes(const std::string& i_bytes, const std::string& i_path)
	{
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before Load opens it.
		std::ofstream(i_path, std::ios::binary | std::ios::trunc) << i_bytes;
		cStateMachineDefinition* definition = nullptr;
		cStateMachineDefinition::Load(i_path.c_str(), definition);
		return definition;
	}

	uint16_t cFsmMachine::AddParameter(
		const std::string& i_name, const eParameterType i_type, const float i_defaultValue)
	{
		// The name offset stays 0 until ToLayout has a name block to put the name in.
		m_parameters.push_back({i_name, {i_defaultValue, 0, static_cast<uint8_t>(i_type)}});
		return static_cast<uint16_t>(m_parameters.size() - 1);
	}

	uint16_t cFsmMachine::AddState(const std::string& i_name)
	{
		m_stateNames.push_back(i_name);
		return static_cast<uint16_t>(m_stateNames.size() - 1);
	}

	void cFsmMachine::AddTransition(const uint16_t i_fromState, const uint16_t i_toState,
		const float i_minimumTimeInState, const std::vector<sFsmCondition>& i_conditions)
	{
		m_transitions.push_back({i_fromState, i_toState, i_minimumTimeInState, i_conditions});
	}

	sFsmLayout cFsmMachine::ToLayout() const
	{
		sFsmLayout layout;
		layout.initialState = m_initialState;
		for (const auto& [name, parameter] : m_parameters)
		{
			layout.parameters.push_back(parameter);
			layout.parameters.back().nameOffset = layout.AddName(name);
		}
		const auto addTransitionsFrom = [&](const uint16_t i_fromState)
		{
			for (const sTransition& transition : m_transitions)
			{
				if (transition.fromState != i_fromState)
				{
					continue;
				}
				// The first condition's index is the table's size before this transition's
				// conditions are appended, so the insert has to come second.
				layout.transitions.push_back(
					{transition.minimumTimeInState, transition.toState, static_cast<uint16_t>(layout.conditions.size()),
						static_cast<uint16_t>(transition.conditions.size())});
				layout.conditions.insert(
					layout.conditions.end(), transition.conditions.begin(), transition.conditions.end());
			}
		};
		addTransitionsFrom(AnyState);
		// Only the any-state transitions are in the table at this point, so its size is their
		// count.
		layout.anyStateTransitionCount = static_cast<uint16_t>(layout.transitions.size());
		for (uint16_t state = 0; state < m_stateNames.size(); ++state)
		{
			// A state without transitions of its own gets the table's current size as its first
			// index and a count of 0.
			const auto first = static_cast<uint16_t>(layout.transitions.size());
			addTransitionsFrom(state);
			layout.states.push_back(
				{first, static_cast<uint16_t>(layout.transitions.size() - first), layout.AddName(m_stateNames[state])});
		}
		return layout;
	}

	cStateMachineDefinition* cFsmMachine::Load() const
	{
		return LoadFsmBytes(ToLayout().ToBytes());
	}

	sFsmCondition Condition(const uint16_t i_parameter, const eComparison i_comparison, const float i_value)
	{
		return {i_value, i_parameter, static_cast<uint8_t>(i_comparison)};
	}
}
