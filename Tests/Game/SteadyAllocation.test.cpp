#include "cForwardingParvelle.h"
#include "cGameDirectory.h"
#include "cWorkingDirectory.h"

#include <Application/iApplication.h>
#include <Application/RunOptions.h>
#include <cParvelle.h>

#include <Support/cAllocationCounter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace brenvik
{
	namespace
	{
		// Steps before counting starts: the first run builds the driver's shader variants and fills the
		// collision lists.
		constexpr uint32_t WarmUpStepCount = 520;
		constexpr uint32_t CountedStepCount = 1000;

		// The game run by the framework as the program runs it, with counting on every thread over
		// the counted steps: the loop's passes on its thread and the frames drawn on the main thread.
		class cCountedParvelle final : public Testing::cForwardingParvelle
		{
		public:
			void StepSimulation(const float i_secondCount) override
			{
				if (m_stepCount == WarmUpStepCount)
				{
					m_counter.emplace();
				}
				cForwardingParvelle::StepSimulation(i_secondCount);
				++m_stepCount;
				if (m_stepCount == WarmUpStepCount + CountedStepCount)
				{
					m_allocationCount = m_counter->GetAllocationCount();
					m_counter.reset();
				}
			}

			// Read after the run: the loop thread has ended.
			uint32_t GetStepCount() const { return m_stepCount; }
			std::optional<uint64_t> GetAllocationCount() const { return m_allocationCount; }

		private:
			uint32_t m_stepCount = 0;
			std::optional<Testing::cProcessAllocationCounter> m_counter;
			std::optional<uint64_t> m_allocationCount;
		};

		// The same run across the course, jumping every 45 steps, again and again from a restart, so
		// that the counted runs meet nothing the first one did not: the driver compiles a shader variant
		// for each new combination of state the first time it draws one.
		constexpr uint32_t RunStepCount = 500;

		std::string MakeReplay(const uint32_t i_runCount)
		{
			std::string text = "parvelle-replay 1\n";
			for (uint32_t run = 0; run < i_runCount; ++run)
			{
				const uint32_t start = 1 + run * RunStepCount;
				text += std::to_string(start) + " R\n" + std::to_string(start + 5) + "\n";
				for (uint32_t step = start + 10; step + 45 < start + RunStepCount; step += 45)
				{
					text += std::to_string(step) + " Right\n";
					text += std::to_string(step + 30) + " Right Space\n";
				}
			}
			return text + std::to_string(i_runCount * RunStepCount) + " end\n";
		}
	}

	// Neither thread allocates once the game runs: not in a step, not in a submission, not in a frame; nor with
	// both debug views drawing.
	TEST(SteadyAllocationTest, AThousandStepsAndFramesOfAReplayAllocateNothingOnEitherThread)
	{
		const Testing::cGameDirectory directory;
		const std::string replayPath = directory.GetPath() + "/steady.replay";
		std::ofstream(replayPath) << MakeReplay(4);
		const Testing::cWorkingDirectory inGameDirectory(directory.GetPath());
		ASSERT_TRUE(inGameDirectory.IsChanged());

		for (const uint8_t views : {uint8_t{0}, uint8_t{0b11}})
		{
			SCOPED_TRACE(views == 0 ? "no debug view" : "both debug views");
			Application::sRunOptions options;
			options.isHeadless = true;
			options.replayPath = replayPath.c_str();
			options.shownDebugViews = views;
			cCountedParvelle game;
			ASSERT_EQ(Application::RunApplication(game, {}, options), 0);

			EXPECT_GE(game.GetStepCount(), WarmUpStepCount + CountedStepCount);
			ASSERT_TRUE(game.GetAllocationCount().has_value());
			EXPECT_EQ(*game.GetAllocationCount(), 0u);
		}
	}

	namespace
	{
		// Counts the loop thread's allocations from a step well into the run to the replay's end, the goal
		// included: the record kept, its trace and the session's keys handed to the records' writer.
		class cGoalCountedParvelle final : public Testing::cForwardingParvelle
		{
		public:
			explicit cGoalCountedParvelle(const std::string& i_recordsFolder)
			{
				m_game.UseRecords(i_recordsFolder.c_str());
			}

			void StepSimulation(const float i_secondCount) override
			{
				if (m_stepCount == WarmUpStepCount)
				{
					m_counter.emplace();
				}
				cForwardingParvelle::StepSimulation(i_secondCount);
				++m_stepCount;
				if (m_counter && m_game.GetGoalCount() > 0 && ++m_stepsAfterGoal == 2)
				{
					m_allocationCount = m_counter->GetAllocationCount();
					m_counter.reset();
				}
			}

			// Read after the run: the loop thread has ended.
			std::optional<uint64_t> GetAllocationCount() const { return m_allocationCount; }
			uint32_t GetGoalCount() const { return m_game.GetGoalCount(); }
			const std::string& GetCourseName() const { return m_game.GetCourseName(); }

		private:
			uint32_t m_stepCount = 0;
			uint32_t m_stepsAfterGoal = 0;
			std::optional<Testing::cAllocationCounter> m_counter;
			std::optional<uint64_t> m_allocationCount;
		};
	}

	// The goal hands the finished run to the records' writer without a step allocating for it.
	TEST(SteadyAllocationTest, TheStepThatReachesTheGoalAllocatesNothingOnTheLoopThreadWithRecordsKept)
	{
		const Testing::cGameDirectory directory;
		const Testing::cWorkingDirectory inGameDirectory(directory.GetPath());
		ASSERT_TRUE(inGameDirectory.IsChanged());
		const std::string replayPath = directory.GetPath() + "/data/replays/full-course.replay";
		Application::sRunOptions options;
		options.isHeadless = true;
		options.replayPath = replayPath.c_str();
		cGoalCountedParvelle game(directory.GetPath() + "/records");
		ASSERT_EQ(Application::RunApplication(game, {}, options), 0);

		ASSERT_EQ(game.GetGoalCount(), 1u);
		ASSERT_TRUE(game.GetAllocationCount().has_value());
		EXPECT_EQ(*game.GetAllocationCount(), 0u);
		// The record and the replay it names are on file, in the course's folder.
		const std::string folder = "records/courses/" + game.GetCourseName() + "/";
		const std::string records = directory.ReadFile(folder + "records");
		const size_t named = records.find("\nreplay ");
		ASSERT_NE(named, std::string::npos) << records;
		const std::string replayName = records.substr(named + 8, records.find('\n', named + 1) - named - 8);
		EXPECT_FALSE(directory.ReadFile(folder + replayName).empty());
	}
}
