/*
 * Feeds hand-made state machine files to cStateMachineDefinition::Load and checks the outcome, the
 * output pointer and the exact log lines, then reads loaded definitions through their accessors.
 * Most inputs start as ExampleLayout, are altered in a field or two and are turned into bytes by
 * ToBytes. Tests of failure capture the log around the load and expect a null definition; tests of
 * success own one reference and must release it. The fixture opens the log before a test starts
 * its capture.
 */
#include "FsmTestFile.h"

#include <Platform/Log.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <Support/cAllocationCounter.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::ExampleLayout;
		using Testing::sFsmLayout;

		// A bare name, resolved in the scratch directory. The expected messages spell it out, so
		// changing it means changing them as well.
		constexpr const char* Path = "test.fsmbin";

		std::string BaseBytes()
		{
			return ExampleLayout().ToBytes();
		}

		// Builds the text shared by the checks that run once the size and version have been
		// accepted; i_reason names the check that failed.
		std::string Invalid(const std::string& i_reason)
		{
			return std::string("The state machine file test.fsmbin is invalid: ") + i_reason;
		}

		// One line per check and not per field: a bad name offset and a bad type in a parameter
		// give the same text, so the cases below can't tell those two apart.
		const std::string InitialStateLine = Invalid("the initial state doesn't exist");
		const std::string AnyStateLine = Invalid("there are more \"any state\" transitions than transitions");
		const std::string NameBlockLine = Invalid("the name block isn't null-terminated");
		const std::string ParameterLine = Invalid("a parameter has an invalid name or type");
		const std::string StateLine = Invalid("a state has an invalid name or transition range");
		const std::string TransitionLine = Invalid("a transition has an invalid target state or condition range");
		const std::string ConditionLine = Invalid("a condition has an invalid parameter or comparison");

		// Applies i_change to a new copy of the example, so cases don't affect each other.
		// Clearing a container is expected to reach a later check than the size comparison, so
		// ToBytes has to take the header's counts from the containers.
		template <typename tChange> std::string Changed(tChange&& i_change)
		{
			sFsmLayout layout = ExampleLayout();
			i_change(layout);
			return layout.ToBytes();
		}

		// Stands in for a definition in an output that a failed load must set to null.
		cStateMachineDefinition* NotADefinition()
		{
			// Only the address matters: it is not null and belongs to no definition. The pointer
			// must not be dereferenced.
			static unsigned char s_placeholder;
			return reinterpret_cast<cStateMachineDefinition*>(&s_placeholder);
		}

		class StateMachineDefinitionTest : public testing::Test
		{
		protected:
			// Open before any capture, so that the captured lines are the loader's alone.
			StateMachineDefinitionTest() { Log::EnsureOpen(); }

			// Holds the files that the tests then load by bare name, so it has to be the working
			// directory while a test runs.
			Testing::cScratchDirectory m_directory;
		};
	}

	// Pins the order of the checks as well as their texts. Version comes before size, the name
	// block before the parameters, parameters before conditions, and states before transitions and
	// conditions. Reordering the loader's checks changes which line a file with several faults
	// gives.
	TEST_F(StateMachineDefinitionTest, EachMalformedFileGivesTheLineOfTheFirstFailingCheck)
	{
		struct sCase
		{
			const char* what;
			std::string bytes;
			std::string line;
		};
		// The unchanged example is 120 bytes, hence the 121 and 119 in the first two messages.
		const std::string base = BaseBytes();
		// Limits are tried at the first value outside them: index 2 with two states or two
		// parameters, name offset 20 in a block of 20 bytes, 4 any-state transitions out of 3.
		const std::vector<sCase> cases = {
			{"one byte more", base + '\0',
				"The state machine file test.fsmbin is 121 bytes, which doesn't match the counts in its header"},
			{"one byte fewer", base.substr(0, base.size() - 1),
				"The state machine file test.fsmbin is 119 bytes, which doesn't match the counts in its header"},
			{"15 bytes", base.substr(0, 15), "The state machine file test.fsmbin is too small to contain a header"},
			{"empty", "", "The state machine file test.fsmbin is too small to contain a header"},
			{"version 2", Changed([](sFsmLayout& io) { io.version = 2; }),
				"The state machine file test.fsmbin has version 2, but this version of the engine can only load "
				"version 1 (build the assets again)"},
			{"version 2 with a wrong size", Changed([](sFsmLayout& io) { io.version = 2; }) + '\0',
				"The state machine file test.fsmbin has version 2, but this version of the engine can only load "
				"version 1 (build the assets again)"},
			{"zero states", Changed([](sFsmLayout& io) { io.states.clear(); }), InitialStateLine},
			{"initial state one past the last", Changed([](sFsmLayout& io) { io.initialState = 2; }), InitialStateLine},
			{"more any-state transitions than transitions",
				Changed([](sFsmLayout& io) { io.anyStateTransitionCount = 4; }), AnyStateLine},
			{"unterminated names", Changed([](sFsmLayout& io) { io.names.back() = 'x'; }), NameBlockLine},
			{"no name block", Changed([](sFsmLayout& io) { io.names.clear(); }), NameBlockLine},
			{"a parameter of type 3", Changed([](sFsmLayout& io) { io.parameters[1].type = 3; }), ParameterLine},
			{"a parameter name at the block's end", Changed([](sFsmLayout& io) { io.parameters[0].nameOffset = 20; }),
				ParameterLine},
			{"a state range one past the end", Changed([](sFsmLayout& io) { io.states[1].transitionCount = 2; }),
				StateLine},
			{"a state range that wraps in 16 bits",
				Changed(
					[](sFsmLayout& io) {
						// 0xFFFF + 1 is 0x10000, which is 0 when cut to 16 bits and would pass a
						// comparison with the 3 transitions. The sum has to be formed in a wider
						// type.
						io.states[0] = {0xFFFF, 1, 0};
					}),
				StateLine},
			{"a state name at the block's end", Changed([](sFsmLayout& io) { io.states[0].nameOffset = 20; }),
				StateLine},
			{"a transition to a state one past the last",
				Changed([](sFsmLayout& io) { io.transitions[2].targetState = 2; }), TransitionLine},
			{"a condition range one past the end",
				Changed([](sFsmLayout& io) { io.transitions[1].conditionCount = 2; }), TransitionLine},
			{"a condition range that wraps in 16 bits",
				Changed(
					[](sFsmLayout& io)
					{
						// 0xFFFF + 2 wraps to 1 in 16 bits, which would seem to lie within the 2
						// conditions.
						io.transitions[0].firstCondition = 0xFFFF;
						io.transitions[0].conditionCount = 2;
					}),
				TransitionLine},
			{"a condition with comparison 7", Changed([](sFsmLayout& io) { io.conditions[1].comparison = 7; }),
				ConditionLine},
			{"a condition on a parameter one past the last",
				Changed([](sFsmLayout& io) { io.conditions[0].parameterIndex = 2; }), ConditionLine},
			{"an invalid state, transition and condition",
				Changed(
					[](sFsmLayout& io)
					{
						// Three records are wrong at once; the state's line is expected because
						// states are checked before transitions and conditions.
						io.states[1].transitionCount = 9;
						io.transitions[0].targetState = 9;
						io.conditions[0].comparison = 9;
					}),
				StateLine},
			{"a parameter of type 3 and unterminated names",
				Changed(
					[](sFsmLayout& io)
					{
						// The name block has to be checked first: an offset inside the block gives
						// a terminated string only if the block's last byte is NUL.
						io.parameters[0].type = 3;
						io.names.back() = 'x';
					}),
				NameBlockLine},
			{"a comparison 7 and a parameter of type 3",
				Changed(
					[](sFsmLayout& io)
					{
						io.conditions[0].comparison = 7;
						io.parameters[1].type = 3;
					}),
				ParameterLine},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			// Created anew for each case, so the comparison below sees the lines of one load only.
			const Testing::cLogCapture capture;
			m_directory.WriteFile(Path, c.bytes);
			// Starts as a pointer that isn't null, so the null afterwards proves that the failed
			// load wrote the output.
			cStateMachineDefinition* definition = NotADefinition();
			EXPECT_EQ(cStateMachineDefinition::Load(Path, definition), Outcomes::InvalidFile);
			EXPECT_EQ(definition, nullptr);
			// Comparing the whole list also proves that the loader stops at the first fault and
			// logs exactly one line.
			EXPECT_EQ(capture.GetLines(), std::vector<std::string>{c.line});
		}
	}

	// The counterpart of the malformed files: values that sit exactly on a limit, and empty
	// sections, have to load without a log line.
	TEST_F(StateMachineDefinitionTest, EdgeFilesOfTheFormatLoad)
	{
		struct sCase
		{
			const char* what;
			// Kept as a layout and not as bytes, so that the loaded counts can be compared with
			// the containers' sizes.
			sFsmLayout layout;
		};
		const std::vector<sCase> cases = {
			{"the example file", ExampleLayout()},
			{"no parameters and no conditions",
				[]
				{
					sFsmLayout layout = ExampleLayout();
					layout.parameters.clear();
					// With no parameters, no condition could name a valid one, so the conditions
					// go too.
					layout.conditions.clear();
					for (Testing::sFsmTransition& transition : layout.transitions)
					{
						// The old ranges would reach past the now empty condition list; 0 + 0
						// still fits.
						transition.firstCondition = transition.conditionCount = 0;
					}
					return layout;
				}()},
			{"no transitions",
				[]
				{
					sFsmLayout layout = ExampleLayout();
					layout.transitions.clear();
					// One any-state transition out of none would be refused.
					layout.anyStateTransitionCount = 0;
					// Both states need an empty range at 0, since their old ranges pointed at
					// transitions that are gone. The name offsets are kept.
					layout.states[0] = {0, 0, layout.states[0].nameOffset};
					layout.states[1] = {0, 0, layout.states[1].nameOffset};
					return layout;
				}()},
			{"a name block of one NUL",
				[]
				{
					sFsmLayout layout = ExampleLayout();
					// Offset 0 is the block's only byte, so each name is the empty string. The
					// loader accepts empty and repeated names, which the builder refuses in a
					// source.
					layout.names = std::string(1, '\0');
					layout.parameters[0].nameOffset = layout.parameters[1].nameOffset = 0;
					layout.states[0].nameOffset = layout.states[1].nameOffset = 0;
					return layout;
				}()},
			{"a state range and a condition range ending exactly at the end",
				[]
				{
					sFsmLayout layout = ExampleLayout();
					// 0 + 3 equals the number of transitions, the largest range that fits. It also
					// covers the any-state transition and the one of the other state, so the
					// loader allows ranges to overlap.
					layout.states[0] = {0, 3, layout.states[0].nameOffset};
					// The last two values are the condition range: 0 + 2 equals the number of
					// conditions.
					layout.transitions[2] = {0.5f, 0, 0, 2};
					return layout;
				}()},
			{"every transition from any state",
				[]
				{
					sFsmLayout layout = ExampleLayout();
					// 3 of 3 is allowed, where 4 is refused above.
					layout.anyStateTransitionCount = 3;
					return layout;
				}()},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			const Testing::cLogCapture capture;
			m_directory.WriteFile(Path, c.layout.ToBytes());
			cStateMachineDefinition* definition = nullptr;
			ASSERT_EQ(cStateMachineDefinition::Load(Path, definition), Outcomes::Success);
			ASSERT_NE(definition, nullptr);
			EXPECT_EQ(definition->GetReferenceCount(), 1u);
			EXPECT_EQ(definition->GetParameters().size(), c.layout.parameters.size());
			EXPECT_EQ(definition->GetStates().size(), c.layout.states.size());
			EXPECT_EQ(definition->GetTransitions().size(), c.layout.transitions.size());
			EXPECT_EQ(definition->GetConditions().size(), c.layout.conditions.size());
			EXPECT_TRUE(capture.GetLines().empty());
			definition->DecrementReferenceCount();
		}
	}

	// Checks the accessors against the example's known values. Transitions are stored with the
	// any-state one first, then Idle's, then Run's, so a wrong start of a range would show up as a
	// wrong target or time.
	TEST_F(StateMachineDefinitionTest, TheViewsReadEveryRecordInPlace)
	{
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(BaseBytes(), Path);
		ASSERT_NE(definition, nullptr);
		EXPECT_EQ(definition->GetFileSize(), 120u);
		const sStateMachineFileHeader& header = definition->GetHeader();
		EXPECT_EQ(header.version, 1u);
		EXPECT_EQ(header.initialState, 0u);
		EXPECT_EQ(header.anyStateTransitionCount, 1u);
		EXPECT_EQ(header.nameBlockSize, 20u);

		const sParameterRecord& speed = definition->GetParameters()[0];
		EXPECT_EQ(speed.defaultValue, 1.5f);
		EXPECT_EQ(speed.type, eParameterType::Float);
		EXPECT_STREQ(definition->GetName(speed.nameOffset), "speed");
		EXPECT_EQ(definition->GetParameters()[1].type, eParameterType::Trigger);
		EXPECT_STREQ(definition->GetName(definition->GetParameters()[1].nameOffset), "jump");

		EXPECT_STREQ(definition->GetName(definition->GetStates()[1].nameOffset), "Run");
		ASSERT_EQ(definition->GetAnyStateTransitions().size(), 1u);
		EXPECT_EQ(definition->GetAnyStateTransitions()[0].targetState, 0u);
		ASSERT_EQ(definition->GetOwnTransitions(1).size(), 1u);
		EXPECT_EQ(definition->GetOwnTransitions(1)[0].minimumTimeInState, 0.5f);
		// A reference into the definition's own data, valid only until the release at the end.
		const sTransitionRecord& idleToRun = definition->GetOwnTransitions(0)[0];
		EXPECT_EQ(idleToRun.targetState, 1u);
		ASSERT_EQ(definition->GetConditions(idleToRun).size(), 1u);
		EXPECT_EQ(definition->GetConditions(idleToRun)[0].comparison, eComparison::GreaterThan);
		EXPECT_EQ(definition->GetConditions(idleToRun)[0].parameterIndex, 0u);

		// An index that is no state gives an empty view, so a caller can pass on a failed lookup's
		// result without reading past the states.
		EXPECT_TRUE(definition->GetOwnTransitions(cStateMachineDefinition::InvalidIndex).empty());
		// Offset 20 is one past the name block, and the result is an empty string instead of a
		// read beyond it.
		EXPECT_STREQ(definition->GetName(20), "");
		definition->DecrementReferenceCount();
	}

	// The loader has to pass on the outcome and text of Os::ReadWholeFile unchanged. The test asks
	// the reader first and compares with its answer, because the text for a missing file or a
	// directory can differ between platforms.
	TEST_F(StateMachineDefinitionTest, AFileThatCannotBeReadGivesTheReadersOutcomeAndText)
	{
		// Opening a directory as a file is the second way to fail, apart from a name that doesn't
		// exist.
		std::filesystem::create_directory("directory.fsmbin");
		for (const char* const path : {"missing.fsmbin", "directory.fsmbin"})
		{
			SCOPED_TRACE(path);
			sFileContents contents;
			std::string readerText;
			const cOutcome readerOutcome = Os::ReadWholeFile(path, contents, &readerText);
			ASSERT_TRUE(readerOutcome.Failed());

			// Starts after the direct call to the reader, so only the loader's line is captured.
			const Testing::cLogCapture capture;
			cStateMachineDefinition* definition = NotADefinition();
			EXPECT_EQ(cStateMachineDefinition::Load(path, definition), readerOutcome);
			EXPECT_EQ(definition, nullptr);
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{
					"Failed to load the state machine file " + std::string(path) + ": " + readerText});
		}
	}

	TEST_F(StateMachineDefinitionTest, AFailedAllocationGivesOutOfMemory)
	{
		m_directory.WriteFile(Path, BaseBytes());
		const Testing::cLogCapture capture;
		cStateMachineDefinition* definition = nullptr;
		// Declared outside the inner scope so that the result outlives the counter and can be
		// checked after it.
		cOutcome outcome = Outcomes::Unset;
		{
			// Confined to the load: allocations by the checks and by the expected strings below
			// must neither be counted nor fail.
			Testing::cAllocationCounter counter;
			// The loader's own allocation, after any the file's read makes.
			counter.FailAllocation(Testing::DoesReadingAFileAllocate ? 2 : 1);
			outcome = cStateMachineDefinition::Load(Path, definition);
		}
		EXPECT_EQ(outcome, Outcomes::OutOfMemory);
		EXPECT_EQ(definition, nullptr);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"Failed to allocate memory for the state machine definition test.fsmbin"});
	}

	// Duplicates can't come from the builder, which refuses them, so the layout is extended by
	// hand. The copies get index 2 in both lists, and the lookups must still return 0 for "speed"
	// and 1 for "Run".
	TEST_F(StateMachineDefinitionTest, LookupsFindTheLowestExactMatchAndLogAMissingName)
	{
		sFsmLayout layout = ExampleLayout();
		// A second "speed" parameter and a second "Run" state, after the first ones.
		layout.parameters.push_back(layout.parameters[0]);
		layout.states.push_back(layout.states[1]);
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(layout.ToBytes(), Path);
		ASSERT_NE(definition, nullptr);

		const Testing::cLogCapture capture;
		EXPECT_EQ(definition->FindParameterIndex("speed"), 0u);
		EXPECT_EQ(definition->FindParameterIndex("jump"), 1u);
		EXPECT_EQ(definition->FindStateIndex("Idle"), 0u);
		EXPECT_EQ(definition->FindStateIndex("Run"), 1u);
		EXPECT_TRUE(capture.GetLines().empty());

		// The misses cover a difference in case, a mere prefix, and a name that exists only in the
		// other list: "jump" is a parameter and "Run" a state.
		EXPECT_EQ(definition->FindParameterIndex("Speed"), cStateMachineDefinition::InvalidIndex);
		EXPECT_EQ(definition->FindParameterIndex("spee"), cStateMachineDefinition::InvalidIndex);
		EXPECT_EQ(definition->FindStateIndex("jump"), cStateMachineDefinition::InvalidIndex);
		EXPECT_EQ(definition->FindParameterIndex("Run"), cStateMachineDefinition::InvalidIndex);
		// The lines must come in the order of the calls above, one for each miss.
		EXPECT_EQ(capture.GetLines(),
			(std::vector<std::string>{
				"The state machine file test.fsmbin doesn't have a parameter named \"Speed\"",
				"The state machine file test.fsmbin doesn't have a parameter named \"spee\"",
				"The state machine file test.fsmbin doesn't have a state named \"jump\"",
				"The state machine file test.fsmbin doesn't have a parameter named \"Run\"",
			}));
		definition->DecrementReferenceCount();
	}

	TEST_F(StateMachineDefinitionTest, ALookupInAMachineWithoutParametersLogsTheName)
	{
		sFsmLayout layout = ExampleLayout();
		layout.parameters.clear();
		layout.conditions.clear();
		for (Testing::sFsmTransition& transition : layout.transitions)
		{
			transition.firstCondition = transition.conditionCount = 0;
		}
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(layout.ToBytes(), Path);
		ASSERT_NE(definition, nullptr);
		const Testing::cLogCapture capture;
		// With no parameters there is nothing to compare, and even an empty name must end in
		// InvalidIndex and a line that quotes it.
		EXPECT_EQ(definition->FindParameterIndex(""), cStateMachineDefinition::InvalidIndex);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"The state machine file test.fsmbin doesn't have a parameter named \"\""});
		definition->DecrementReferenceCount();
	}

	// Follows the count from 1 after loading to 2, then down to 1 and 0. DecrementReferenceCount
	// returns the count that remains, so a caller can tell from 0 that the definition is gone and
	// must not be used again.
	TEST_F(StateMachineDefinitionTest, TheLastReleaseOfAReferenceFreesTheDefinition)
	{
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(BaseBytes(), Path);
		ASSERT_NE(definition, nullptr);
		definition->IncrementReferenceCount();
		EXPECT_EQ(definition->GetReferenceCount(), 2u);
		EXPECT_EQ(definition->DecrementReferenceCount(), 1u);
		// The sanitizer build reports the bytes or the object if this one leaves anything behind.
		EXPECT_EQ(definition->DecrementReferenceCount(), 0u);
	}
}
