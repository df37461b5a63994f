/*
 * Reads a state machine file into memory, checks it and answers lookups from the bytes in place.
 * Loading first proves that the header's counts add up to the file size, then lays views over the
 * tables, then checks every index the records hold. Later lookups lean on those checks instead of
 * repeating them. A reload builds a second definition from the same path and, if the names still
 * match, swaps its bytes into the running one, so pointers to that definition stay good. The
 * reference count decides when the bytes are freed.
 */
#include "cStateMachineDefinition.h"

#include <Platform/Log.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace brenvik
{
	namespace
	{
		constexpr uint64_t HeaderSize = sizeof(sStateMachineFileHeader);

		// A null text would be undefined for %s; the lines say what was missing instead.
		const char* Printable(const char* const i_text)
		{
			return i_text ? i_text : "(null)";
		}

		uint64_t ExpectedFileSize(const sStateMachineFileHeader& i_header)
		{
			// The tables lie back to back after the header, so the expected size is a plain sum.
			// SetViews walks the same five blocks, and a table added to one must be added to the
			// other. Each product is formed in 64 bits.
			return HeaderSize + uint64_t{sizeof(sParameterRecord)} * i_header.parameterCount +
				uint64_t{sizeof(sStateRecord)} * i_header.stateCount +
				uint64_t{sizeof(sTransitionRecord)} * i_header.transitionCount +
				uint64_t{sizeof(sConditionRecord)} * i_header.conditionCount + i_header.nameBlockSize;
		}

		// Whether [i_first, i_first + i_count) ends inside a table of i_tableCount records; the sum
		// is formed wide so that it never wraps.
		bool RangeEndsInside(const uint16_t i_first, const uint16_t i_count, const uint16_t i_tableCount)
		{
			// With a table of 5 records, first 3 and count 2 gives 5 and passes, while count 3
			// gives 6 and fails. An empty range may start right at the end (first 5, count 0),
			// which subspan also accepts.
			return uint32_t{i_first} + uint32_t{i_count} <= uint32_t{i_tableCount};
		}

		// The span borrows the bytes, so it dangles once they are freed and must be set again when
		// the definition gets other bytes.
		template <typename tRecord>
		std::span<const tRecord> TableAt(const uint8_t* const i_bytes, const uint64_t i_offset, const uint16_t i_count)
		{
			return {reinterpret_cast<const tRecord*>(i_bytes + i_offset), i_count};
		}
	}

	cLoadedFiles<cStateMachineDefinition> cStateMachineDefinition::s_loadedFiles;

	cOutcome cStateMachineDefinition::Load(const char* const i_path, cStateMachineDefinition*& o_definition)
	{
		return s_loadedFiles.LoadAndAdd(i_path, o_definition, LoadUnrecorded);
	}

	cOutcome cStateMachineDefinition::Reload(const char* const i_path, size_t& o_count)
	{
		return s_loadedFiles.Reload(
			i_path, o_count,
			[i_path](cStateMachineDefinition&, cStateMachineDefinition*& o_fresh)
			{ return LoadUnrecorded(i_path, o_fresh); },
			[i_path](cStateMachineDefinition& io_definition, cStateMachineDefinition& io_fresh)
			{
				// Runs before anything is swapped, so a refused file leaves the running definition
				// exactly as it was.
				if (!io_definition.HasTheNamesOf(io_fresh))
				{
					Log::WriteError("The state machine file %s wasn't reloaded: its states or parameters aren't those "
									"of the running one (only transitions, conditions and times can change while "
									"it runs)",
						i_path);
					return Outcomes::InvalidFile;
				}
				// The old bytes go to io_fresh, whose destructor frees them. The path and the
				// reference count stay with io_definition, as its holders haven't changed.
				std::swap(io_definition.m_fileContents, io_fresh.m_fileContents);
				std::swap(io_definition.m_fileSize, io_fresh.m_fileSize);
				// After the swap each definition's views still point into the bytes the other now
				// owns, so both sets must be rebuilt.
				io_definition.SetViews();
				io_fresh.SetViews();
				return Outcomes::Success;
			});
	}

	// Transition ranges and targets are left out of the comparison, since those are what a reload
	// may change.
	bool cStateMachineDefinition::HasTheNamesOf(const cStateMachineDefinition& i_other) const
	{
		// Equal sizes let the loops below index both definitions with one counter.
		if (m_parameters.size() != i_other.m_parameters.size() || m_states.size() != i_other.m_states.size())
		{
			return false;
		}
		for (size_t i = 0; i < m_parameters.size(); ++i)
		{
			// Names are compared as text, not by offset: a longer or shorter name block can move a
			// name without changing it.
			if (m_parameters[i].type != i_other.m_parameters[i].type ||
				std::strcmp(GetName(m_parameters[i].nameOffset), i_other.GetName(i_other.m_parameters[i].nameOffset)) !=
					0)
			{
				return false;
			}
		}
		for (size_t i = 0; i < m_states.size(); ++i)
		{
			if (std::strcmp(GetName(m_states[i].nameOffset), i_other.GetName(i_other.m_states[i].nameOffset)) != 0)
			{
				return false;
			}
		}
		return true;
	}

	cOutcome cStateMachineDefinition::LoadUnrecorded(const char* const i_path, cStateMachineDefinition*& o_definition)
	{
		// Set first, so that every early return below leaves the caller with null.
		o_definition = nullptr;
		const char* const path = Printable(i_path);
		sFileContents contents;
		std::string readError;
		const cOutcome readOutcome = Os::ReadWholeFile(i_path, contents, &readError);
		if (readOutcome.Failed())
		{
			Log::WriteError("Failed to load the state machine file %s: %s", path, readError.c_str());
			return readOutcome;
		}
		auto* const definition = new (std::nothrow) cStateMachineDefinition();
		char* const pathCopy = definition ? new (std::nothrow) char[std::strlen(path) + 1] : nullptr;
		// One test covers both allocations, because pathCopy is also null when the definition is;
		// deleting a null definition does nothing. The file's bytes still belong to the local
		// contents here and must be freed by hand.
		if (!pathCopy)
		{
			delete definition;
			Log::WriteError("Failed to allocate memory for the state machine definition %s", path);
			contents.Free();
			return Outcomes::OutOfMemory;
		}
		std::strcpy(pathCopy, path);
		definition->m_path.reset(pathCopy);
		// From here the definition owns the bytes, so the failure paths below only drop its single
		// reference, which runs the destructor and frees them.
		definition->m_fileContents = contents;
		definition->m_fileSize = contents.size;
		// The order matters: SetViews trusts the header's counts, and FindContentProblem reads
		// through the views.
		if (!definition->CheckHeader(path))
		{
			definition->DecrementReferenceCount();
			return Outcomes::InvalidFile;
		}
		definition->SetViews();
		if (const char* const problem = definition->FindContentProblem())
		{
			Log::WriteError("The state machine file %s is invalid: %s", path, problem);
			definition->DecrementReferenceCount();
			return Outcomes::InvalidFile;
		}
		o_definition = definition;
		return Outcomes::Success;
	}

	cStateMachineDefinition::~cStateMachineDefinition()
	{
		s_loadedFiles.Remove(this);
		// The views are emptied before the bytes they point into are freed.
		m_header = nullptr;
		m_parameters = {};
		m_states = {};
		m_transitions = {};
		m_conditions = {};
		m_names = {};
		m_fileContents.Free();
	}

	bool cStateMachineDefinition::CheckHeader(const char* const i_path) const
	{
		// Must come first, as reading the version from a shorter file would run past its end.
		if (m_fileSize < HeaderSize)
		{
			Log::WriteError("The state machine file %s is too small to contain a header", i_path);
			return false;
		}
		const auto& header = *reinterpret_cast<const sStateMachineFileHeader*>(m_fileContents.data);
		if (header.version != StateMachineFileVersion)
		{
			Log::WriteError("The state machine file %s has version %u, but this version of the engine can only load "
							"version %u (build the assets again)",
				i_path, unsigned{header.version}, unsigned{StateMachineFileVersion});
			return false;
		}
		// An exact match refuses both a truncated file and one with extra bytes at the end.
		if (m_fileSize != ExpectedFileSize(header))
		{
			Log::WriteError("The state machine file %s is %zu bytes, which doesn't match the counts in its header",
				i_path, static_cast<size_t>(m_fileSize));
			return false;
		}
		return true;
	}

	void cStateMachineDefinition::SetViews()
	{
		const uint8_t* const bytes = m_fileContents.data;
		m_header = reinterpret_cast<const sStateMachineFileHeader*>(bytes);
		// Each table starts where the previous one ended, so the order of these steps is the
		// file's layout.
		uint64_t offset = HeaderSize;
		m_parameters = TableAt<sParameterRecord>(bytes, offset, m_header->parameterCount);
		offset += m_parameters.size_bytes();
		m_states = TableAt<sStateRecord>(bytes, offset, m_header->stateCount);
		offset += m_states.size_bytes();
		m_transitions = TableAt<sTransitionRecord>(bytes, offset, m_header->transitionCount);
		offset += m_transitions.size_bytes();
		m_conditions = TableAt<sConditionRecord>(bytes, offset, m_header->conditionCount);
		offset += m_conditions.size_bytes();
		m_names = TableAt<char>(bytes, offset, m_header->nameBlockSize);
	}

	const char* cStateMachineDefinition::FindContentProblem() const
	{
		const sStateMachineFileHeader& header = *m_header;
		if (header.stateCount == 0 || header.initialState >= header.stateCount)
		{
			return "the initial state doesn't exist";
		}
		// GetAnyStateTransitions takes this many records from the front of the table, which is
		// valid only up to the table's size.
		if (header.anyStateTransitionCount > header.transitionCount)
		{
			return "there are more \"any state\" transitions than transitions";
		}
		// With a NUL as the last byte, a string starting anywhere in the block ends inside it, so
		// strcmp can't run past the file.
		if (m_names.empty() || m_names.back() != '\0')
		{
			return "the name block isn't null-terminated";
		}
		for (const sParameterRecord& parameter : m_parameters)
		{
			if (parameter.nameOffset >= header.nameBlockSize ||
				static_cast<uint8_t>(parameter.type) > LargestParameterType)
			{
				return "a parameter has an invalid name or type";
			}
		}
		// GetOwnTransitions cuts this range out of the table without checking it again.
		for (const sStateRecord& state : m_states)
		{
			if (state.nameOffset >= header.nameBlockSize ||
				!RangeEndsInside(state.firstTransition, state.transitionCount, header.transitionCount))
			{
				return "a state has an invalid name or transition range";
			}
		}
		// With 3 states, targets 0 to 2 pass and 3 is refused. The condition range is what
		// GetConditions later cuts out unchecked.
		for (const sTransitionRecord& transition : m_transitions)
		{
			if (transition.targetState >= header.stateCount ||
				!RangeEndsInside(transition.firstCondition, transition.conditionCount, header.conditionCount))
			{
				return "a transition has an invalid target state or condition range";
			}
		}
		for (const sConditionRecord& condition : m_conditions)
		{
			if (condition.parameterIndex >= header.parameterCount ||
				static_cast<uint8_t>(condition.comparison) > LargestComparison)
			{
				return "a condition has an invalid parameter or comparison";
			}
		}
		return nullptr;
	}

	void cStateMachineDefinition::IncrementReferenceCount()
	{
		// Relaxed is enough: a new reference is taken from one already held, so nothing has to be
		// ordered against it.
		m_referenceCount.fetch_add(1, std::memory_order_relaxed);
	}

	uint16_t cStateMachineDefinition::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the definition happens before it is freed.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		if (newCount == 0)
		{
			delete this;
		}
		// Returns the local copy, since the member is gone if the definition was just deleted.
		return newCount;
	}

	// A linear search that stops at the first match, so a duplicate name gives the lowest index. A
	// null name finds nothing. It logs nothing itself; the two callers add the line that says
	// which kind of name was missing.
	template <typename tRecord>
	uint16_t cStateMachineDefinition::FindName(const std::span<const tRecord> i_records, const char* const i_name) const
	{
		if (!i_name)
		{
			return InvalidIndex;
		}
		for (size_t index = 0; index < i_records.size(); ++index)
		{
			if (std::strcmp(GetName(i_records[index].nameOffset), i_name) == 0)
			{
				return static_cast<uint16_t>(index);
			}
		}
		return InvalidIndex;
	}

	uint16_t cStateMachineDefinition::FindParameterIndex(const char* const i_name) const
	{
		const uint16_t index = FindName(m_parameters, i_name);
		if (index == InvalidIndex)
		{
			Log::WriteError(
				"The state machine file %s doesn't have a parameter named \"%s\"", m_path.get(), Printable(i_name));
		}
		return index;
	}

	uint16_t cStateMachineDefinition::FindStateIndex(const char* const i_name) const
	{
		const uint16_t index = FindName(m_states, i_name);
		if (index == InvalidIndex)
		{
			Log::WriteError(
				"The state machine file %s doesn't have a state named \"%s\"", m_path.get(), Printable(i_name));
		}
		return index;
	}

	std::span<const sTransitionRecord> cStateMachineDefinition::GetOwnTransitions(const uint16_t i_stateIndex) const
	{
		// Also catches InvalidIndex, 65535, because a table with a 16-bit count has at most 65535
		// records and so a last index of 65534.
		if (i_stateIndex >= m_states.size())
		{
			return {};
		}
		const sStateRecord& state = m_states[i_stateIndex];
		return m_transitions.subspan(state.firstTransition, state.transitionCount);
	}

	const char* cStateMachineDefinition::GetName(const uint16_t i_nameOffset) const
	{
		return i_nameOffset < m_names.size() ? m_names.data() + i_nameOffset : "";
	}
}
