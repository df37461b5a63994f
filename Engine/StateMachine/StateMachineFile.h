// The .fsmbin state machine file: a 16-byte header, then the parameter, state, transition and
// condition tables and a block of NUL-terminated names, little-endian and without padding.
//
// The records are laid out exactly as they are stored, so a loaded file is read in place; the
// asset builder writes the same layout. Plain data: any thread.
#pragma once

#include <bit>
#include <cstdint>

namespace brenvik
{
	// Records are read in place, so the host must store numbers the way the file does.
	static_assert(std::endian::native == std::endian::little, "state machine files are read in place");

	// The only version this engine loads.
	inline constexpr uint16_t StateMachineFileVersion = 1;

	enum class eParameterType : uint8_t
	{
		Float = 0,
		Bool = 1,
		// Set to 1.0 by the game; the instance resets it to 0.0 after every update.
		Trigger = 2,
	};

	enum class eComparison : uint8_t
	{
		LessThan = 0,
		LessThanOrEqual = 1,
		GreaterThan = 2,
		GreaterThanOrEqual = 3,
		Equal = 4,
		NotEqual = 5,
		// The parameter is not 0; the condition's value is ignored.
		IsSet = 6,
	};

	inline constexpr uint8_t LargestParameterType = static_cast<uint8_t>(eParameterType::Trigger);
	inline constexpr uint8_t LargestComparison = static_cast<uint8_t>(eComparison::IsSet);

	// The type's name as a state machine source writes it ("float", "bool", "trigger"); "?" for another value.
	constexpr const char* GetParameterTypeName(const eParameterType i_type)
	{
		switch (i_type)
		{
		case eParameterType::Float: return "float";
		case eParameterType::Bool: return "bool";
		case eParameterType::Trigger: return "trigger";
		}
		return "?";
	}

	struct sStateMachineFileHeader
	{
		uint16_t version;
		uint16_t parameterCount;
		uint16_t stateCount;
		uint16_t transitionCount;
		uint16_t conditionCount;
		uint16_t initialState;
		// The first this-many transitions are tried from every state.
		uint16_t anyStateTransitionCount;
		uint16_t nameBlockSize;
	};

	struct sParameterRecord
	{
		float defaultValue;
		uint16_t nameOffset;
		eParameterType type;
		uint8_t unused;
	};

	struct sStateRecord
	{
		// The state's own transitions: [firstTransition, firstTransition + transitionCount).
		uint16_t firstTransition;
		uint16_t transitionCount;
		uint16_t nameOffset;
		uint16_t unused;
	};

	struct sTransitionRecord
	{
		// Seconds the current state must have lasted; 0 means at once.
		float minimumTimeInState;
		uint16_t targetState;
		// All of [firstCondition, firstCondition + conditionCount) must hold; none means always.
		uint16_t firstCondition;
		uint16_t conditionCount;
		uint16_t unused;
	};

	struct sConditionRecord
	{
		float value;
		uint16_t parameterIndex;
		eComparison comparison;
		uint8_t unused;
	};

	static_assert(sizeof(sStateMachineFileHeader) == 16);
	static_assert(sizeof(sParameterRecord) == 8);
	static_assert(sizeof(sStateRecord) == 8);
	static_assert(sizeof(sTransitionRecord) == 12);
	static_assert(sizeof(sConditionRecord) == 8);
}
