#include "FsmTestFile.h"

#include <Platform/Log.h>
#include <StateMachine/cStateMachine.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <Support/AllocationWalk.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Lines = std::vector<std::string>;

		// A failed run: OutOfMemory, exactly i_line, nothing held; a run that got through: success and silence.
		void ExpectCleanRun(const Testing::sAllocationRun& i_run, const cOutcome i_outcome, const bool i_wasNull,
			const Lines& i_lines, const std::string& i_line)
		{
			EXPECT_EQ(i_run.blocksLeft, 0);
			if (i_outcome.Succeeded())
			{
				EXPECT_FALSE(i_wasNull);
				EXPECT_EQ(i_lines, Lines{});
				return;
			}
			EXPECT_EQ(i_outcome, Outcomes::OutOfMemory);
			EXPECT_TRUE(i_wasNull);
			EXPECT_EQ(i_lines, Lines{i_line});
		}
	}

	TEST(StateMachineAllocationFailure, EveryAllocationOfADefinitionLoadFailsCleanly)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile("test.fsmbin", Testing::ExampleLayout().ToBytes());
		cOutcome outcome = Outcomes::Unset;
		bool wasNull = false;
		Lines lines;
		// The log's first line opens its file, which is no part of a load.
		Log::EnsureOpen();
		Testing::cLogCapture capture;
		const uint64_t walked = Testing::WalkAllocationFailures(
			[&]
			{
				cStateMachineDefinition* definition = nullptr;
				outcome = cStateMachineDefinition::Load("test.fsmbin", definition);
				wasNull = definition == nullptr;
				if (definition)
				{
					definition->DecrementReferenceCount();
				}
				const Testing::cAllocationPause pause;
				lines = capture.GetLines();
				capture.Clear();
			},
			[&](const Testing::sAllocationRun& i_run)
			{
				// Where reading the file allocates (Windows), that runs out first.
				const bool isReading = Testing::DoesReadingAFileAllocate && i_run.ordinal == 1;
				ExpectCleanRun(i_run, outcome, wasNull, lines,
					isReading ? "Failed to load the state machine file test.fsmbin: " +
							Testing::DescribePathConversionFailure("test.fsmbin")
							  : "Failed to allocate memory for the state machine definition test.fsmbin");
			});
		Log::Close();
		EXPECT_GT(walked, 0u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}

	// An instance that cannot get its arrays holds nothing, and gives back the definition's reference.
	TEST(StateMachineAllocationFailure, EveryAllocationOfAnInstanceFailsCleanly)
	{
		const Testing::cScratchDirectory directory;
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(Testing::ExampleLayout().ToBytes());
		ASSERT_NE(definition, nullptr);
		cOutcome outcome = Outcomes::Unset;
		Lines lines;
		uint16_t referencesHeld = 0;
		// The log's first line opens its file, which is no part of a load.
		Log::EnsureOpen();
		Testing::cLogCapture capture;
		const uint64_t walked = Testing::WalkAllocationFailures(
			[&]
			{
				{
					cStateMachine instance;
					outcome = instance.Initialize(definition, "a machine with a name too long to sit in a string");
					referencesHeld = static_cast<uint16_t>(definition->GetReferenceCount() - 1);
				}
				const Testing::cAllocationPause pause;
				lines = capture.GetLines();
				capture.Clear();
			},
			[&](const Testing::sAllocationRun& i_run)
			{
				EXPECT_EQ(referencesHeld, outcome.Succeeded() ? 1u : 0u);
				ExpectCleanRun(i_run, outcome, outcome.Failed(), lines,
					"Failed to allocate memory for the state machine instance a machine with a name too long to sit in "
					"a string");
			});
		Log::Close();
		EXPECT_EQ(definition->DecrementReferenceCount(), 0u);
		EXPECT_EQ(walked, 3u);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}
}
