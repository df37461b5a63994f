// cStateMachine: one running copy of a state machine definition, with its own parameter values,
// current state, time in that state and per-state callbacks.
//
// Each Update takes at most one transition and runs the callbacks; the definition decides when
// states change, the callbacks decide what that does. It reports no errors: invalid indices and
// parameters of another type are ignored; a name the by-name calls do not find gets the
// definition's line, once per call. Update allocates nothing. One thread at a time uses
// an instance; only the definition's reference count is shared.
#pragma once

#include "cStateMachineDefinition.h"

#include <Platform/cOutcome.h>

#include <array>
#include <cstdint>
#include <memory>

namespace brenvik
{
	class cStateMachine
	{
	public:
		// The instance passed back is the one being updated; io_userData is the record's userData.
		using tStateCallback = void (*)(cStateMachine& io_stateMachine, void* io_userData);
		using tStateUpdateCallback = void (*)(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);

		// Any callback may be null; a zeroed record means none.
		struct sStateCallbacks
		{
			// When the state becomes current.
			tStateCallback onEnter = nullptr;
			// At the end of every Update in which the state is current.
			tStateUpdateCallback onUpdate = nullptr;
			// When a transition leaves the state.
			tStateCallback onExit = nullptr;
			void* userData = nullptr;
		};

		cStateMachine() = default;
		~cStateMachine();
		cStateMachine(const cStateMachine&) = delete;
		cStateMachine& operator=(const cStateMachine&) = delete;

		// Cleans up, then runs io_definition (which the caller holds a reference on) from its
		// initial state, not yet entered. OutOfMemory, logged, when the arrays cannot be allocated;
		// Failure, logged, for a null definition; the instance is then not initialised.
		cOutcome Initialize(cStateMachineDefinition* io_definition, const char* i_name);
		// Loads the definition at i_path and initialises with it as above, named by the path; the instance holds the
		// only reference. Fails as cStateMachineDefinition::Load or Initialize does.
		cOutcome Load(const char* i_path);
		// Drops the definition and every callback; no callback runs.
		void CleanUp();
		// Back to the initial state, not yet entered, its time 0 and every parameter at its default, as Initialize
		// left it; keeps the definition and the callbacks, and runs none. Nothing while not initialised.
		void Restart();

		// Enters the initial state on the first call, then takes at most one transition, runs
		// onUpdate and clears the triggers. Callbacks must not clean up or re-initialise the instance.
		void Update(float i_seconds);

		// Replaces the whole callback record of one state; ignored for an index out of range.
		void SetStateCallbacks(uint16_t i_stateIndex, const sStateCallbacks& i_callbacks);
		// SetStateCallbacks of the state named exactly i_name; a missing name is logged and fails, so
		// that a misspelt state fails the game's start instead of leaving the state without its callbacks.
		cOutcome SetStateCallbacksByName(const char* i_name, const sStateCallbacks& i_callbacks);

		// Each setter writes only a parameter of its own type; anything else is silently ignored.
		void SetFloat(uint16_t i_parameterIndex, float i_value);
		void SetBool(uint16_t i_parameterIndex, bool i_flag);
		void SetTrigger(uint16_t i_parameterIndex);
		// The setters of the parameter named exactly i_name, looked up on every call (keep an index where that
		// matters); a missing name is ignored and logged once per instance (the same pointer is not logged
		// again, so a misspelt literal in a step writes one line, not one a step).
		void SetFloatByName(const char* i_name, float i_value);
		void SetBoolByName(const char* i_name, bool i_flag);
		void SetTriggerByName(const char* i_name);
		// Whether a trigger parameter is not 0 (a non-number counts as set); false for anything else.
		bool IsTriggerSet(uint16_t i_parameterIndex) const;
		// A parameter's value whatever its type; 0 for an index out of range.
		float GetParameterValue(uint16_t i_parameterIndex) const;

		// InvalidIndex when not initialised.
		uint16_t GetCurrentState() const { return m_currentState; }
		// Seconds since the current state was entered.
		float GetTimeInState() const { return m_timeInState; }
		// How far the current state is along its first unconditional timed transition, in [0, 1];
		// 0 when it has none.
		float GetProgress() const;

		// Null when not initialised.
		const cStateMachineDefinition* GetDefinition() const { return m_definition; }
		// The name given at initialisation; "" when there was none.
		const char* GetName() const { return m_name ? m_name.get() : ""; }

	private:
		// The definition's lookups; InvalidIndex, unlogged, when not initialised.
		uint16_t FindParameter(const char* i_name) const;
		// FindParameter, logging a missing name only the first time this instance is given it.
		uint16_t FindParameterOnce(const char* i_name);
		uint16_t FindState(const char* i_name) const;
		// Whether the index names a parameter of type i_type in the held definition.
		bool HasParameterOfType(uint16_t i_parameterIndex, eParameterType i_type) const;
		// The transition to take now, or null.
		const sTransitionRecord* ChooseTransition() const;
		bool CanTake(const sTransitionRecord& i_transition) const;
		bool Holds(const sConditionRecord& i_condition) const;
		// Each runs the current state's callback as the array holds it at this moment.
		void CallEnter();
		void CallExit();
		void CallUpdate(float i_seconds);
		void ClearTriggers();

		cStateMachineDefinition* m_definition = nullptr;
		std::unique_ptr<float[]> m_parameterValues;
		uint16_t m_parameterValueCount = 0;
		std::unique_ptr<sStateCallbacks[]> m_stateCallbacks;
		uint16_t m_stateCallbackCount = 0;
		std::unique_ptr<char[]> m_name;
		uint16_t m_currentState = cStateMachineDefinition::InvalidIndex;
		float m_timeInState = 0.0f;
		bool m_hasEntered = false;
		// The missing parameter names already logged, by pointer: never read through.
		std::array<const char*, 4> m_loggedMissingNames{};
		size_t m_loggedMissingNameCount = 0;
	};
}
