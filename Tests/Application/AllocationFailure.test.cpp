#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/AllocationWalk.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Lines = std::vector<std::string>;

		const Lines ReadLines = {
			"User settings defined resolution width of 1280", "User settings defined resolution height of 720"};

		// Each way the load may end when Lua runs out of memory, with its outcome.
		struct sMemoryFailure
		{
			Lines lines;
			cOutcome outcome;
		};

		std::vector<sMemoryFailure> GetMemoryFailures()
		{
			const std::string panic = "Lua is panicking when processing User Settings: not enough memory";
			const std::string unhandled = "User settings files can't be processed because of an unhandled Lua error";
			return {
				{{"Failed to create a new Lua state for the user settings"}, Outcomes::OutOfMemory},
				{{"User settings files can't be processed because Lua can't increase its stack for a new table"},
					Outcomes::OutOfMemory},
				{{"Lua can't allocate enough stack space to load the user settings file \"settings.ini\""},
					Outcomes::OutOfMemory},
				{{"Error loading the user settings file \"settings.ini\": not enough memory"}, Outcomes::OutOfMemory},
				{{"Error in the user settings file \"settings.ini\": not enough memory"}, Outcomes::OutOfMemory},
				{{"Error processing the user settings file \"settings.ini\": not enough memory"},
					Outcomes::OutOfMemory},
				{{"Lua can't allocate enough stack space to read each user setting"}, Outcomes::OutOfMemory},
				{{panic, unhandled}, Outcomes::Failure},
				// A key is pushed outside protected mode: the height's can be the one that panics.
				{{ReadLines[0], panic, unhandled}, Outcomes::Failure},
				// So can the volume's, read after both.
				{{ReadLines[0], ReadLines[1], panic, unhandled}, Outcomes::Failure},
				// Or where the keys a game may read are looked for, after both.
				{{ReadLines[0], ReadLines[1],
					 "There is not enough memory to keep the keys of the user settings file settings.ini"},
					Outcomes::OutOfMemory},
				// Where the search for the file converts its name (Windows), memory can run out there too.
				{{"The user settings file \"settings.ini\" doesn't exist. Using default settings instead."},
					Outcomes::FileNotFound},
				// And where the check of what the file is converts it again.
				{{"The user settings file \"settings.ini\" is not a regular file. Using default settings instead."},
					Outcomes::InvalidFile},
			};
		}
	}

	// The Lua state allocates with operator new, so memory can run out at every allocation the one-time load
	// makes: each ends in a failed outcome and its lines, and nothing is left allocated.
	TEST(SettingsAllocationFailure, EveryAllocationOfTheLoadFailsCleanly)
	{
		const Testing::cScratchDirectory directory;
		directory.WriteFile(Settings::FileName, "resolutionWidth = 1280\nresolutionHeight = 720\n");
		Log::EnsureOpen();
		const std::vector<sMemoryFailure> failures = GetMemoryFailures();
		std::set<size_t> failuresSeen;
		cOutcome outcome = Outcomes::Unset;
		Lines lines;
		Testing::cLogCapture capture;
		const uint64_t walked = Testing::WalkAllocationFailures(
			[&]
			{
				Settings::ResetForTesting();
				outcome = Settings::LoadOnce();
				const Testing::cAllocationPause pause;
				lines = capture.GetLines();
				capture.Clear();
			},
			[&](const Testing::sAllocationRun& i_run)
			{
				EXPECT_EQ(i_run.blocksLeft, 0);
				uint16_t width = 1, height = 1;
				const cOutcome widthOutcome = Settings::GetResolutionWidth(width);
				const cOutcome heightOutcome = Settings::GetResolutionHeight(height);
				if (outcome.Succeeded())
				{
					EXPECT_EQ(lines, ReadLines);
					EXPECT_EQ(widthOutcome, Outcomes::Success);
					EXPECT_EQ(heightOutcome, Outcomes::Success);
					EXPECT_EQ(width, 1280u);
					EXPECT_EQ(height, 720u);
					return;
				}
				EXPECT_TRUE(i_run.didFail);
				size_t found = 0;
				while (
					found < failures.size() && (failures[found].lines != lines || failures[found].outcome != outcome))
				{
					++found;
				}
				EXPECT_LT(found, failures.size()) << testing::PrintToString(lines) << " " << outcome.GetValue();
				failuresSeen.insert(found);
				// A failed load keeps the defaults, even for a width read before the failure.
				EXPECT_EQ(widthOutcome, outcome);
				EXPECT_EQ(heightOutcome, outcome);
				EXPECT_EQ(width, 1u);
				EXPECT_EQ(height, 1u);
			},
			{.isLasting = true});
		Settings::ResetForTesting();
		Log::Close();
		EXPECT_GT(walked, 0u);
		// The state, the chunk's load, its run and a call outside protected mode each run out somewhere on the walk.
		for (const size_t failure : {0u, 3u, 5u, 7u})
		{
			EXPECT_EQ(failuresSeen.count(failure), 1u) << testing::PrintToString(failures[failure].lines);
		}
		RecordProperty("allocationsWalked", std::to_string(walked));
	}
}
