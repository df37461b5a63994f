/*
 * Runs one instance of a state machine over a shared, reference-counted definition: the definition
 * supplies the tables, the instance keeps the parameter values, the callbacks, the current state
 * and the time spent in it. Load or Initialize must come first, then callbacks are installed and
 * parameters set, and each Update adds time, takes at most one transition, calls the callbacks and
 * clears the triggers. Callbacks may clean up or re-initialise the instance, so Update checks
 * after each one that its definition is still the one held.
 */
#include "cStateMachine.h"

#include <algorithm>

#include <Platform/Log.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brenvik
{
	namespace
	{
		// Value-initialised, without throwing; an empty array needs no block.
		template <typename tElement> bool AllocateArray(std::unique_ptr<tElement[]>& o_array, const size_t i_count)
		{
			o_array.reset(i_count > 0 ? new (std::nothrow) tElement[i_count]() : nullptr);
			return i_count == 0 || o_array;
		}
	}

	cStateMachine::~cStateMachine()
	{
		CleanUp();
	}

	cOutcome cStateMachine::Load(const char* const i_path)
	{
		cStateMachineDefinition* definition = nullptr;
		// A definition that fails to load leaves the instance as it was; a failure inside
		// Initialize, by contrast, leaves it empty.
		if (const cOutcome loaded = cStateMachineDefinition::Load(i_path, definition); !loaded)
		{
			return loaded;
		}
		const cOutcome outcome = Initialize(definition, i_path);
		// Initialize takes a reference of its own when it succeeds, so the one from the load is
		// given back on either outcome.
		definition->DecrementReferenceCount();
		return outcome;
	}

	cOutcome cStateMachine::Initialize(cStateMachineDefinition* const io_definition, const char* const i_name)
	{
		const char* const name = i_name ? i_name : "";
		if (!io_definition)
		{
			CleanUp();
			Log::WriteError("Failed to initialize the state machine instance %s: it was given no definition", name);
			return Outcomes::Failure;
		}
		// The new reference first: the definition may be the very one this instance holds now.
		io_definition->IncrementReferenceCount();
		CleanUp();
		m_definition = io_definition;
		const sStateMachineFileHeader& header = io_definition->GetHeader();
		// One more for the terminating NUL: "door" takes 5 bytes, and a null name, treated as
		// empty, takes 1.
		const size_t nameSize = std::strlen(name) + 1;
		if (!AllocateArray(m_name, nameSize) || !AllocateArray(m_parameterValues, header.parameterCount) ||
			!AllocateArray(m_stateCallbacks, header.stateCount))
		{
			Log::WriteError("Failed to allocate memory for the state machine instance %s", name);
			CleanUp();
			return Outcomes::OutOfMemory;
		}
		std::memcpy(m_name.get(), name, nameSize);
		// The counts stay 0 until every array exists, so the index checks elsewhere cannot admit
		// an index into a missing block.
		m_parameterValueCount = header.parameterCount;
		m_stateCallbackCount = header.stateCount;
		Restart();
		return Outcomes::Success;
	}

	// Puts parameters, state and time back to their starting values but keeps the installed
	// callbacks. The state being left gets no onExit.
	void cStateMachine::Restart()
	{
		if (!m_definition)
		{
			return;
		}
		const std::span<const sParameterRecord> parameters = m_definition->GetParameters();
		for (uint16_t index = 0; index < m_parameterValueCount; ++index)
		{
			m_parameterValues[index] = parameters[index].defaultValue;
		}
		m_currentState = m_definition->GetHeader().initialState;
		m_timeInState = 0.0f;
		// Entered on the first Update, so that callbacks can be installed after Initialize.
		m_hasEntered = false;
	}

	// Leaves the instance empty without calling onExit. It also works on a partly initialised
	// instance, which Initialize relies on when an allocation fails.
	void cStateMachine::CleanUp()
	{
		if (m_definition)
		{
			m_definition->DecrementReferenceCount();
			m_definition = nullptr;
		}
		m_parameterValues.reset();
		m_parameterValueCount = 0;
		m_stateCallbacks.reset();
		m_stateCallbackCount = 0;
		m_name.reset();
		// Missing names belong to the definition just released; the next one may have them, so
		// they must be looked up afresh.
		m_loggedMissingNameCount = 0;
		m_timeInState = 0.0f;
		m_hasEntered = false;
		m_currentState = cStateMachineDefinition::InvalidIndex;
	}

	void cStateMachine::Update(const float i_seconds)
	{
		const cStateMachineDefinition* const definition = m_definition;
		if (!definition)
		{
			return;
		}
		// A callback that cleaned up the instance, or re-initialised it with another definition,
		// ends the update: the rest would read a definition that may be gone.
		const auto isStillRunning = [this, definition]()
		{
			// Only the pointers are compared, so an instance re-initialised with the same
			// definition carries on with the update.
			return m_definition == definition;
		};
		if (!m_hasEntered)
		{
			// Set before the callback: a Restart made inside onEnter clears it again, and the
			// restarted state is then entered on the next Update.
			m_hasEntered = true;
			CallEnter();
			if (!isStillRunning())
			{
				return;
			}
		}
		// This step counts towards the minimum time, but what exceeds it is not carried over: with
		// a minimum of 1.0, a time of 0.9 and a step of 0.3 reach 1.2, and the new state starts at
		// 0, not 0.2.
		m_timeInState += i_seconds;
		if (const sTransitionRecord* const transition = ChooseTransition())
		{
			const uint16_t targetState = transition->targetState;
			CallExit();
			if (!isStillRunning())
			{
				return;
			}
			m_currentState = targetState;
			m_timeInState = 0.0f;
			CallEnter();
			if (!isStillRunning())
			{
				return;
			}
		}
		// Goes to the state now current, so a state entered in this update gets onEnter and then
		// onUpdate with the full step, while its own time is still 0.
		CallUpdate(i_seconds);
		if (!isStillRunning())
		{
			return;
		}
		// Triggers last for one update whether or not a transition used them. One set in onExit,
		// in onUpdate or in the onEnter of a transition is cleared here before any transition
		// could test it.
		ClearTriggers();
	}

	// The first transition that can be taken wins, so table order is priority, and any-state
	// transitions come before the state's own.
	const sTransitionRecord* cStateMachine::ChooseTransition() const
	{
		for (const sTransitionRecord& transition : m_definition->GetAnyStateTransitions())
		{
			// Any state but this one: an any-state transition never restarts the current state.
			if (transition.targetState != m_currentState && CanTake(transition))
			{
				return &transition;
			}
		}
		for (const sTransitionRecord& transition : m_definition->GetOwnTransitions(m_currentState))
		{
			if (CanTake(transition))
			{
				return &transition;
			}
		}
		return nullptr;
	}

	bool cStateMachine::CanTake(const sTransitionRecord& i_transition) const
	{
		// Written as a negated <= so that a non-number time refuses the transition; a plain >
		// would let it through.
		if (!(i_transition.minimumTimeInState <= m_timeInState))
		{
			return false;
		}
		for (const sConditionRecord& condition : m_definition->GetConditions(i_transition))
		{
			if (!Holds(condition))
			{
				return false;
			}
		}
		return true;
	}

	// Every parameter is stored as a float, bools and triggers as 0 or 1, so one comparison serves
	// all types. Equal is exact, without a tolerance.
	bool cStateMachine::Holds(const sConditionRecord& i_condition) const
	{
		// The loader checked the index against the parameter count. IEEE comparisons give the
		// rule for non-numbers: only NotEqual and IsSet hold.
		const float parameter = m_parameterValues[i_condition.parameterIndex];
		const float value = i_condition.value;
		switch (i_condition.comparison)
		{
		case eComparison::LessThan: return parameter < value;
		case eComparison::LessThanOrEqual: return parameter <= value;
		case eComparison::GreaterThan: return parameter > value;
		case eComparison::GreaterThanOrEqual: return parameter >= value;
		case eComparison::Equal: return parameter == value;
		case eComparison::NotEqual: return parameter != value;
		case eComparison::IsSet: return parameter != 0.0f;
		}
		// Reached only by a comparison value outside the enumeration; such a condition does not
		// hold.
		return false;
	}

	// Needs a valid current state. Nothing is read through the reference once the callback has
	// been called, because the callback may clean up the instance and free the array; CallExit and
	// CallUpdate keep the same rule.
	void cStateMachine::CallEnter()
	{
		const sStateCallbacks& callbacks = m_stateCallbacks[m_currentState];
		if (callbacks.onEnter)
		{
			callbacks.onEnter(*this, callbacks.userData);
		}
	}

	void cStateMachine::CallExit()
	{
		const sStateCallbacks& callbacks = m_stateCallbacks[m_currentState];
		if (callbacks.onExit)
		{
			callbacks.onExit(*this, callbacks.userData);
		}
	}

	void cStateMachine::CallUpdate(const float i_seconds)
	{
		const sStateCallbacks& callbacks = m_stateCallbacks[m_currentState];
		if (callbacks.onUpdate)
		{
			callbacks.onUpdate(*this, callbacks.userData, i_seconds);
		}
	}

	// Triggers go to 0, not to their default: one with a default of 1 is set after a Restart and
	// stays clear after the first full Update.
	void cStateMachine::ClearTriggers()
	{
		const std::span<const sParameterRecord> parameters = m_definition->GetParameters();
		for (uint16_t index = 0; index < m_parameterValueCount; ++index)
		{
			if (parameters[index].type == eParameterType::Trigger)
			{
				m_parameterValues[index] = 0.0f;
			}
		}
	}

	// Replaces the state's whole set, so a callback left null in i_callbacks removes the earlier
	// one. An index out of range is ignored, and Initialize drops all sets, so install them after
	// it.
	void cStateMachine::SetStateCallbacks(const uint16_t i_stateIndex, const sStateCallbacks& i_callbacks)
	{
		if (i_stateIndex == cStateMachineDefinition::InvalidIndex || i_stateIndex >= m_stateCallbackCount)
		{
			return;
		}
		m_stateCallbacks[i_stateIndex] = i_callbacks;
	}

	cOutcome cStateMachine::SetStateCallbacksByName(const char* const i_name, const sStateCallbacks& i_callbacks)
	{
		const uint16_t state = FindState(i_name);
		if (state == cStateMachineDefinition::InvalidIndex)
		{
			return Outcomes::Failure;
		}
		SetStateCallbacks(state, i_callbacks);
		return Outcomes::Success;
	}

	// A name that was not found is remembered and answered without another lookup until CleanUp.
	// Once the list is full, further missing names are looked up on every call.
	uint16_t cStateMachine::FindParameterOnce(const char* const i_name)
	{
		const auto logged = m_loggedMissingNames.begin() + m_loggedMissingNameCount;
		if (!m_definition || std::find(m_loggedMissingNames.begin(), logged, i_name) != logged)
		{
			return cStateMachineDefinition::InvalidIndex;
		}
		const uint16_t index = FindParameter(i_name);
		if (index == cStateMachineDefinition::InvalidIndex && m_loggedMissingNameCount < m_loggedMissingNames.size())
		{
			m_loggedMissingNames[m_loggedMissingNameCount++] = i_name;
		}
		return index;
	}

	uint16_t cStateMachine::FindParameter(const char* const i_name) const
	{
		return m_definition ? m_definition->FindParameterIndex(i_name) : cStateMachineDefinition::InvalidIndex;
	}

	uint16_t cStateMachine::FindState(const char* const i_name) const
	{
		return m_definition ? m_definition->FindStateIndex(i_name) : cStateMachineDefinition::InvalidIndex;
	}

	// The gate for the setters: a bad index, a wrong type or an empty instance makes them do
	// nothing, which lets the by-name setters pass on a failed lookup unchecked.
	bool cStateMachine::HasParameterOfType(const uint16_t i_parameterIndex, const eParameterType i_type) const
	{
		return m_definition && i_parameterIndex != cStateMachineDefinition::InvalidIndex &&
			i_parameterIndex < m_parameterValueCount && m_definition->GetParameters()[i_parameterIndex].type == i_type;
	}

	void cStateMachine::SetFloat(const uint16_t i_parameterIndex, const float i_value)
	{
		if (HasParameterOfType(i_parameterIndex, eParameterType::Float))
		{
			m_parameterValues[i_parameterIndex] = i_value;
		}
	}

	void cStateMachine::SetBool(const uint16_t i_parameterIndex, const bool i_flag)
	{
		if (HasParameterOfType(i_parameterIndex, eParameterType::Bool))
		{
			m_parameterValues[i_parameterIndex] = i_flag ? 1.0f : 0.0f;
		}
	}

	void cStateMachine::SetTrigger(const uint16_t i_parameterIndex)
	{
		if (HasParameterOfType(i_parameterIndex, eParameterType::Trigger))
		{
			m_parameterValues[i_parameterIndex] = 1.0f;
		}
	}

	void cStateMachine::SetFloatByName(const char* const i_name, const float i_value)
	{
		SetFloat(FindParameterOnce(i_name), i_value);
	}

	void cStateMachine::SetBoolByName(const char* const i_name, const bool i_flag)
	{
		SetBool(FindParameterOnce(i_name), i_flag);
	}

	void cStateMachine::SetTriggerByName(const char* const i_name)
	{
		SetTrigger(FindParameterOnce(i_name));
	}

	bool cStateMachine::IsTriggerSet(const uint16_t i_parameterIndex) const
	{
		return HasParameterOfType(i_parameterIndex, eParameterType::Trigger) &&
			m_parameterValues[i_parameterIndex] != 0.0f;
	}

	// Reads any type, a bool as 0 or 1. A bad index also gives 0, which cannot be told from a
	// stored 0.
	float cStateMachine::GetParameterValue(const uint16_t i_parameterIndex) const
	{
		return i_parameterIndex < m_parameterValueCount ? m_parameterValues[i_parameterIndex] : 0.0f;
	}

	// Measures the time against the first of the state's own transitions that has a positive
	// minimum time and no conditions: with a minimum of 2.0, a time of 0.5 gives 0.25, and 3.0
	// gives 1. Any-state transitions are not considered, and a state without such a transition
	// gives 0.
	float cStateMachine::GetProgress() const
	{
		if (!m_definition || m_currentState == cStateMachineDefinition::InvalidIndex)
		{
			return 0.0f;
		}
		for (const sTransitionRecord& transition : m_definition->GetOwnTransitions(m_currentState))
		{
			if (transition.conditionCount == 0 && transition.minimumTimeInState > 0.0f)
			{
				const float ratio = m_timeInState / transition.minimumTimeInState;
				// Also kept inside [0, 1] when a negative or non-number step made the time so.
				if (!(ratio > 0.0f))
				{
					return 0.0f;
				}
				return ratio < 1.0f ? ratio : 1.0f;
			}
		}
		return 0.0f;
	}
}
