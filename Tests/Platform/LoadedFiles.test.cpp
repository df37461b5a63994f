/*
 * Checks the record of loaded objects by path: which objects a reload touches, where it stops, and
 * which loads are recorded at all. The things note their contents in a list when given back, so
 * the tests can tell old contents from fresh ones.
 */
#include <Platform/cLoadedFiles.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		// An object made from a file: its contents a number, given back as the loaded kinds are.
		struct sThing
		{
			int contents = 0;
			std::vector<int>* givenBack = nullptr;

			// Keeps no count: one call notes the contents and deletes the object. Only things made
			// with new may get it, and givenBack must be set.
			void DecrementReferenceCount()
			{
				givenBack->push_back(contents);
				delete this;
			}
		};
	}

	TEST(LoadedFiles, AReloadSwapsFreshContentsIntoEachObjectOfThePathAndGivesEveryFreshOneBack)
	{
		struct sCase
		{
			const char* name;
			int failingLoad;  // 1-based; 0: none
			int refusedAdopt; // 1-based; 0: none
			std::vector<int> expectedContents;
			size_t expectedCount;
			cOutcome expectedOutcome;
			std::vector<int> expectedGivenBack;
		};
		// In the refused case the first thing takes 101 and its fresh object goes back holding the
		// old 1. The second fresh object goes back unswapped, as 102, and the third thing is never
		// tried.
		const sCase cases[] = {
			{"all succeed", 0, 0, {101, 102, 103}, 3, Outcomes::Success, {1, 2, 3}},
			{"the second load fails", 2, 0, {101, 2, 3}, 1, Outcomes::FileNotFound, {1}},
			{"the second is refused", 0, 2, {101, 2, 3}, 1, Outcomes::InvalidFile, {1, 102}},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.name);
			std::vector<int> givenBack;
			cLoadedFiles<sThing> files;
			files.Enable();
			sThing things[3] = {{1, &givenBack}, {2, &givenBack}, {3, &givenBack}};
			sThing other{9, &givenBack};
			for (sThing& thing : things)
			{
				files.Add("a", &thing);
			}
			files.Add("b", &other);
			int loads = 0;
			// Starts at a wrong value, so that Reload must set the count itself.
			size_t count = 99;
			const cOutcome outcome = files.Reload(
				"a", count,
				[&](const sThing& i_thing, sThing*& o_fresh)
				{
					if (++loads == c.failingLoad)
					{
						return Outcomes::FileNotFound;
					}
					o_fresh = new sThing{i_thing.contents + 100, &givenBack};
					return Outcomes::Success;
				},
				[&](sThing& io_thing, sThing& io_fresh)
				{
					// Each adoption follows its own load, so the number of loads is also the
					// number of the thing being adopted.
					if (loads == c.refusedAdopt)
					{
						return Outcomes::InvalidFile;
					}
					// The swap leaves the old contents in the fresh object, which is why a success
					// gives back 1 and not 101.
					std::swap(io_thing.contents, io_fresh.contents);
					return Outcomes::Success;
				});
			EXPECT_EQ(outcome, c.expectedOutcome);
			EXPECT_EQ(count, c.expectedCount);
			EXPECT_EQ(givenBack, c.expectedGivenBack);
			for (size_t i = 0; i < 3; ++i)
			{
				EXPECT_EQ(things[i].contents, c.expectedContents[i]) << i;
			}
			EXPECT_EQ(other.contents, 9);
		}
	}

	TEST(LoadedFiles, ALoadIsRecordedOnlyWhenItSucceeds)
	{
		cLoadedFiles<sThing> files;
		files.Enable();
		sThing thing;
		sThing* loaded = nullptr;
		const auto load = [&](const char*, sThing*& o_thing)
		{
			o_thing = &thing;
			return Outcomes::Success;
		};
		const auto fail = [](const char*, sThing*& o_thing)
		{
			o_thing = nullptr;
			return Outcomes::InvalidFile;
		};
		EXPECT_EQ(files.LoadAndAdd("bad", loaded, fail), Outcomes::InvalidFile);
		EXPECT_EQ(files.LoadAndAdd("good", loaded, load), Outcomes::Success);
		EXPECT_EQ(loaded, &thing);
		// ForEach returns how many objects it visited, so 0 means that the failed load left no
		// entry.
		EXPECT_EQ(files.ForEach("bad", [](sThing&) {}), 0u);
		EXPECT_EQ(files.ForEach("good", [](sThing&) {}), 1u);
	}
}
