// cStateMachineDefinition: one loaded .fsmbin file, the shared read-only half of every state
// machine instance that runs it.
//
// The file is checked strictly once when it is loaded and its bytes stay in memory; the tables
// are read in place through the views, never copied. It runs nothing itself (that is
// cStateMachine). Loading runs on one thread; a loaded definition changes only when live reload
// loads its file again, on the thread that runs the instances between their updates, so any
// thread may read it otherwise, and the 16-bit reference count is changed only atomically.
#pragma once

#include "StateMachineFile.h"

#include <Platform/cLoadedFiles.h>
#include <Platform/cOutcome.h>
#include <Platform/Os.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace brenvik
{
	class cStateMachineDefinition
	{
	public:
		// No parameter or state has this index: counts are 16-bit, so the largest index is 0xFFFE.
		static constexpr uint16_t InvalidIndex = 0xFFFF;

		// Reads and checks the file at i_path (UTF-8); on success o_definition holds a new
		// definition with reference count 1, on any failure it is null and one line was logged.
		static cOutcome Load(const char* i_path, cStateMachineDefinition*& o_definition);
		// Loads i_path again into every definition loaded from it, so their instances run the new
		// transitions, conditions and times from their current state. A file whose parameters (names,
		// types, order) or states (names, order) differ is refused: the instances' values, states and
		// callbacks are bound to them. On failure (logged) the definitions keep what they had. o_count:
		// the definitions changed. The thread that updates the instances, between updates.
		static cOutcome Reload(const char* i_path, size_t& o_count);
		// The definitions loaded from each file; recorded only once live reload enables it.
		static cLoadedFiles<cStateMachineDefinition> s_loadedFiles;

		cStateMachineDefinition(const cStateMachineDefinition&) = delete;
		cStateMachineDefinition& operator=(const cStateMachineDefinition&) = delete;

		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 frees the definition. Any thread.
		uint16_t DecrementReferenceCount();

		// The lowest index of the parameter named exactly i_name, or InvalidIndex with a line naming the file.
		uint16_t FindParameterIndex(const char* i_name) const;
		// The lowest index of the state named exactly i_name, or InvalidIndex with a line naming the file.
		uint16_t FindStateIndex(const char* i_name) const;

		// The views into the file; every index inside a record was checked against them at load.
		const sStateMachineFileHeader& GetHeader() const { return *m_header; }
		std::span<const sParameterRecord> GetParameters() const { return m_parameters; }
		std::span<const sStateRecord> GetStates() const { return m_states; }
		// Every transition; the first GetHeader().anyStateTransitionCount are the any-state ones.
		std::span<const sTransitionRecord> GetTransitions() const { return m_transitions; }
		std::span<const sTransitionRecord> GetAnyStateTransitions() const
		{
			return m_transitions.first(m_header->anyStateTransitionCount);
		}
		// The state's own transitions; empty for an index out of range.
		std::span<const sTransitionRecord> GetOwnTransitions(uint16_t i_stateIndex) const;
		std::span<const sConditionRecord> GetConditions() const { return m_conditions; }
		// The transition's conditions.
		std::span<const sConditionRecord> GetConditions(const sTransitionRecord& i_transition) const
		{
			return m_conditions.subspan(i_transition.firstCondition, i_transition.conditionCount);
		}
		// The NUL-terminated name at i_nameOffset in the name block; "" for an offset outside it.
		const char* GetName(uint16_t i_nameOffset) const;
		uint64_t GetFileSize() const { return m_fileSize; }
		// The path it was loaded from.
		const char* GetPath() const { return m_path.get(); }
		uint16_t GetReferenceCount() const { return m_referenceCount.load(std::memory_order_relaxed); }

	private:
		cStateMachineDefinition() = default;
		~cStateMachineDefinition();

		// Load without the record.
		static cOutcome LoadUnrecorded(const char* i_path, cStateMachineDefinition*& o_definition);
		// Whether the parameters and states are the same, by name, type and order.
		bool HasTheNamesOf(const cStateMachineDefinition& i_other) const;
		void SetViews();
		// Logs the first failing check of the header; true when every check holds.
		bool CheckHeader(const char* i_path) const;
		// The reason of the first failing check of the tables, or null when every check holds.
		const char* FindContentProblem() const;
		template <typename tRecord> uint16_t FindName(std::span<const tRecord> i_records, const char* i_name) const;

		std::unique_ptr<char[]> m_path;
		sFileContents m_fileContents;
		uint64_t m_fileSize = 0;
		const sStateMachineFileHeader* m_header = nullptr;
		std::span<const sParameterRecord> m_parameters;
		std::span<const sStateRecord> m_states;
		std::span<const sTransitionRecord> m_transitions;
		std::span<const sConditionRecord> m_conditions;
		std::span<const char> m_names;
		std::atomic<uint16_t> m_referenceCount = 1;
	};
}
