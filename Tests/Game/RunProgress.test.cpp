// A run's timer, checkpoints, falls, goal and restarts, with the touches made as contacts so
// that each case says exactly what the player met.
#include "GameFixture.h"
#include "ReplayKeys.h"

#include <Collision/cCollider.h>
#include <Platform/Log.h>
#include <Support/cLogCapture.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		using Testing::cLogCapture;
		using Testing::GameFixture;

		class RunProgressTest : public GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
				if (!HasFatalFailure())
				{
					ASSERT_TRUE(StepUntilGrounded());
				}
				m_capture.Clear();
			}

			// The course's start, where the player stands at a run's start.
			Math::sVec3 Start() const
			{
				const CourseFormat::sPlace& start = m_probe.Course().header->start;
				return {start.x, start.y, start.z};
			}
			// Where the player comes back after a fall once checkpoint i_index was reached: on the roof at its foot.
			Math::sVec3 RespawnAt(const size_t i_index) const
			{
				const CourseFormat::sPlace& marker = m_probe.Course().checkpoints[i_index].at;
				return {marker.x, marker.y - 1.0f + 0.5f + 0.1f, 0.0f};
			}

			// The first step of a contact with i_collider, as the collision update reports it.
			void Touch(cCollider* i_collider) const
			{
				sContact contact;
				contact.other = i_collider;
				contact.normal = {0.0f, 1.0f, 0.0f};
				m_probe.ContactPlayer(contact, true);
			}
			void TouchCheckpoint(const size_t i_index) const { Touch(m_probe.Checkpoint(i_index).collider); }
			// A run timed at i_seconds touching the goal, handled as the step of the contact handles it.
			void ReachGoalAt(const float i_seconds) const
			{
				m_probe.TimeRun(i_seconds);
				Touch(m_probe.Goal().collider);
				m_probe.HandleGoal();
			}

			// The log lines of the run since the capture began that the game wrote about runs.
			std::vector<std::string> RunLines() const
			{
				std::vector<std::string> lines;
				for (const std::string& line : m_capture.GetLines())
				{
					if (line.rfind("Parvelle: ", 0) == 0)
					{
						lines.push_back(line);
					}
				}
				return lines;
			}

			bool IsRespawning() const { return m_probe.PlayerStateName() == std::string("Respawning"); }
			void StepUntilRespawned()
			{
				for (int i = 0; i < 600 && IsRespawning(); ++i)
				{
					Step({});
				}
				ASSERT_FALSE(IsRespawning());
			}

			cLogCapture m_capture;
		};

		void ExpectPosition(const Math::sVec3& i_actual, const Math::sVec3& i_expected)
		{
			EXPECT_FLOAT_EQ(i_actual.x, i_expected.x);
			EXPECT_FLOAT_EQ(i_actual.y, i_expected.y);
			EXPECT_FLOAT_EQ(i_actual.z, i_expected.z);
		}
	}

	TEST_F(RunProgressTest, TheRunTimerStartsWithTheFirstRunKeyAndARestartStopsAndClearsIt)
	{
		Step({}, 10);
		EXPECT_EQ(m_probe.RunTime(), 0.0f);
		Step({eKey::Right}, 30);
		EXPECT_NEAR(m_probe.RunTime(), 30.0f / 60.0f, 1e-4f);
		Step({eKey::R});
		EXPECT_EQ(m_probe.RunTime(), 0.0f);
		EXPECT_FALSE(m_probe.IsRunTimerRunning());
	}

	// Running into the goal, or pressing R, with Right still held: the new run's time starts when
	// the player is back on the course, not while it is being sent there.
	TEST_F(RunProgressTest, AKeyHeldThroughARestartStartsTheNewRunOnlyAfterTheRespawn)
	{
		const bool isThroughGoal[] = {false, true};
		for (const bool throughGoal : isThroughGoal)
		{
			Step({eKey::Right}, 30);
			if (throughGoal)
			{
				Touch(m_probe.Goal().collider);
				Step({eKey::Right});
			}
			else
			{
				Step({eKey::Right, eKey::R});
			}
			// The step on which the restart's respawn begins, and the respawn itself.
			Step({eKey::Right});
			ASSERT_TRUE(IsRespawning()) << throughGoal;
			EXPECT_FALSE(m_probe.IsRunTimerRunning()) << throughGoal;
			for (int i = 0; i < 600 && IsRespawning(); ++i)
			{
				Step({eKey::Right});
				EXPECT_EQ(m_probe.RunTime(), 0.0f) << throughGoal;
			}
			ASSERT_FALSE(IsRespawning()) << throughGoal;
			Step({eKey::Right});
			EXPECT_TRUE(m_probe.IsRunTimerRunning()) << throughGoal;
		}
	}

	TEST_F(RunProgressTest, RestartingBeforeMovingResetsTheCheckpointsAndCountsNoFall)
	{
		TouchCheckpoint(1);
		m_capture.Clear();
		Step({eKey::R});
		EXPECT_EQ(RunLines(), std::vector<std::string>{"Parvelle: the run was restarted"});
		// The restart's own entry into Respawning brings the player to the start, uncounted.
		EXPECT_TRUE(IsRespawning());
		EXPECT_FALSE(m_probe.IsRestartPending());
		EXPECT_EQ(m_probe.FallCount(), 0u);
		ExpectPosition(m_probe.Player().entity.position, Start());
		EXPECT_TRUE(m_probe.Checkpoint(0).isReached);
		EXPECT_EQ(m_probe.Checkpoint(0).entity.effect, m_probe.Effect(eTint::CheckpointActive));
		for (size_t index = 1; index < m_probe.Course().checkpoints.size(); ++index)
		{
			EXPECT_FALSE(m_probe.Checkpoint(index).isReached) << index;
			EXPECT_EQ(m_probe.Checkpoint(index).entity.effect, m_probe.Effect(eTint::CheckpointInactive)) << index;
		}
		// Holding R does not restart again.
		Step({eKey::R}, 5);
		EXPECT_EQ(RunLines().size(), 1u);
	}

	TEST_F(RunProgressTest, FallsAreCountedPerEntryIntoRespawningWithTheRunTimeThen)
	{
		Step({eKey::Right}, 60);
		Touch(m_probe.Killzone().collider);
		Step({});
		ASSERT_TRUE(IsRespawning());
		Step({}, 10);
		// Still inside the kill zone, or touching it on every step, fires nothing more.
		Step({});
		EXPECT_EQ(RunLines(), std::vector<std::string>{"Parvelle: fell at 1.02 s (fall 1 of this run)"});
		// The timer runs on while the player respawns.
		EXPECT_NEAR(m_probe.RunTime(), 72.0f / 60.0f, 1e-4f);
		StepUntilRespawned();
		Touch(m_probe.Killzone().collider);
		Step({});
		EXPECT_EQ(RunLines().back().substr(RunLines().back().find('(')), "(fall 2 of this run)");
		EXPECT_EQ(m_probe.FallCount(), 2u);
	}

	// The restart's trigger finds the player respawning already, so no respawn consumes its pending
	// flag: the next real fall must still be counted.
	TEST_F(RunProgressTest, ARestartThatTakesNoRespawnLeavesTheNextFallCounted)
	{
		const struct
		{
			const char* what;
			bool isAfterAFall;
		} cases[] = {
			{"a restart while respawning after a fall", true},
			{"a second restart within the respawn of the first", false},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			if (c.isAfterAFall)
			{
				Touch(m_probe.Killzone().collider);
			}
			else
			{
				Step({eKey::R});
			}
			Step({});
			ASSERT_TRUE(IsRespawning());
			Step({eKey::R});
			EXPECT_FALSE(m_probe.IsRestartPending());
			StepUntilRespawned();
			m_capture.Clear();
			Touch(m_probe.Killzone().collider);
			Step({});
			ASSERT_TRUE(IsRespawning());
			EXPECT_EQ(RunLines(), std::vector<std::string>{"Parvelle: fell at 0.00 s (fall 1 of this run)"});
			StepUntilRespawned();
		}
	}

	TEST_F(RunProgressTest, ARestartWhileRespawningAtACheckpointBringsThePlayerToTheStart)
	{
		TouchCheckpoint(2);
		const Math::sVec3 checkpoint = m_probe.Player().respawnPosition;
		Touch(m_probe.Killzone().collider);
		Step({});
		ASSERT_TRUE(IsRespawning());
		ExpectPosition(m_probe.Player().entity.position, checkpoint);
		Step({eKey::R});
		const Math::sVec3 start = m_probe.Player().respawnPosition;
		ASSERT_NE(start.x, checkpoint.x);
		ExpectPosition(m_probe.Player().entity.position, start);
		StepUntilRespawned();
		EXPECT_LT(std::abs(m_probe.Player().entity.position.x - start.x), 0.01f);
	}

	TEST_F(RunProgressTest, TheLastCheckpointNewlyReachedIsTheRespawnPoint)
	{
		m_probe.RunTime() = 12.345f;
		TouchCheckpoint(3);
		ExpectPosition(m_probe.Player().respawnPosition, RespawnAt(3));
		EXPECT_EQ(m_probe.Checkpoint(3).entity.effect, m_probe.Effect(eTint::CheckpointActive));
		m_probe.RunTime() = 20.0f;
		TouchCheckpoint(2);
		ExpectPosition(m_probe.Player().respawnPosition, RespawnAt(2));
		// Reached already in this run: nothing changes, nothing is logged.
		TouchCheckpoint(3);
		ExpectPosition(m_probe.Player().respawnPosition, RespawnAt(2));
		// The start's, touched silently when the player first landed, changes nothing either.
		TouchCheckpoint(0);
		ExpectPosition(m_probe.Player().respawnPosition, RespawnAt(2));
		EXPECT_EQ(RunLines(),
			(std::vector<std::string>{
				"Parvelle: checkpoint 3 reached at 12.35 s", "Parvelle: checkpoint 2 reached at 20.00 s"}));

		// A fall brings the player back to the respawn point.
		TouchCheckpoint(1);
		Touch(m_probe.Killzone().collider);
		Step({});
		ExpectPosition(m_probe.Player().entity.position, RespawnAt(1));
	}

	TEST_F(RunProgressTest, ACheckpointIsLoggedAgainInTheRunAfterARestart)
	{
		TouchCheckpoint(1);
		TouchCheckpoint(1);
		Step({eKey::R});
		Step({});
		TouchCheckpoint(1);
		EXPECT_EQ(RunLines(),
			(std::vector<std::string>{"Parvelle: checkpoint 1 reached at 0.00 s", "Parvelle: the run was restarted",
				"Parvelle: checkpoint 1 reached at 0.00 s"}));
	}

	TEST_F(RunProgressTest, TheBestTimeIsKeptAcrossRunsAndOnlyAStrictlyFasterRunIsANewBest)
	{
		const struct
		{
			float time;
			bool isRestartedFirst;
			const char* line;
		} runs[] = {
			{10.0f, false,
				"Parvelle: run 1 reached the goal in 10.00 s with 0 falls (best time of this session: 10.00 s, a new "
				"best)"},
			{12.5f, true,
				"Parvelle: run 2 reached the goal in 12.50 s with 0 falls (best time of this session: 10.00 s)"},
			{10.0f, false,
				"Parvelle: run 3 reached the goal in 10.00 s with 0 falls (best time of this session: 10.00 s)"},
			{8.25f, true,
				"Parvelle: run 4 reached the goal in 8.25 s with 0 falls (best time of this session: 8.25 s, a new "
				"best)"},
		};
		for (const auto& run : runs)
		{
			if (run.isRestartedFirst)
			{
				// A restart with R is not a finished run: it does not advance the run number.
				Step({eKey::R});
				StepUntilRespawned();
			}
			m_capture.Clear();
			ReachGoalAt(run.time);
			EXPECT_EQ(RunLines(), std::vector<std::string>{run.line});
			// The goal starts a new run from the start, through an uncounted Respawning on the next step.
			EXPECT_EQ(m_probe.RunTime(), 0.0f);
			EXPECT_TRUE(m_probe.IsRestartPending());
			Step({});
			EXPECT_TRUE(IsRespawning());
			EXPECT_FALSE(m_probe.IsRestartPending());
			StepUntilRespawned();
		}
		EXPECT_EQ(m_probe.GoalCount(), 4u);
		EXPECT_EQ(m_probe.BestTime(), 8.25f);
	}

	// A timed run that reaches the goal in 0 s sets a best of 0 s, which must stay the best rather than read
	// as none.
	TEST_F(RunProgressTest, ABestTimeOfNoSecondsIsKeptAsTheBest)
	{
		const float times[] = {0.0f, 5.0f};
		for (const float time : times)
		{
			ReachGoalAt(time);
			StepUntilRespawned();
		}
		const std::vector<std::string> lines = RunLines();
		ASSERT_EQ(lines.size(), 2u);
		EXPECT_EQ(lines[0],
			"Parvelle: run 1 reached the goal in 0.00 s with 0 falls (best time of this session: 0.00 s, a new best)");
		EXPECT_EQ(
			lines[1], "Parvelle: run 2 reached the goal in 5.00 s with 0 falls (best time of this session: 0.00 s)");
		EXPECT_EQ(m_probe.BestTime(), 0.0f);
	}

	TEST_F(RunProgressTest, TheGoalLineCountsTheFallsOfItsRun)
	{
		Touch(m_probe.Killzone().collider);
		Step({});
		StepUntilRespawned();
		m_capture.Clear();
		ReachGoalAt(30.0f);
		EXPECT_EQ(RunLines(),
			std::vector<std::string>{"Parvelle: run 1 reached the goal in 30.00 s with 1 falls (best time of this "
									 "session: 30.00 s, a new best)"});
		EXPECT_EQ(m_probe.FallCount(), 0u);
	}
}

namespace brenvik
{
	TEST_F(RunProgressTest, TheGoalLineIsInTheLogFileAsSoonAsItIsWritten)
	{
		ReachGoalAt(12.0f);
		const std::string file = m_directory.ReadFile(Log::FileName);
		EXPECT_TRUE(
			file.ends_with("Parvelle: run 1 reached the goal in 12.00 s with 0 falls (best time of this session: "
						   "12.00 s, a new best)\n"))
			<< file;
	}
}

namespace brenvik
{
	namespace
	{
		// The runs of the demo replay, each game from its start.
		class GoalAfterRestartTest : public Testing::GameFixture
		{
		protected:
			struct sOutcome
			{
				uint32_t goalCount = 0;
				float bestTime = 0.0f;
			};

			// A fresh game plays i_replay, calling i_afterStep after each step.
			using tLook = std::function<void(uint64_t, const Testing::cParvelleProbe&)>;

			static sOutcome Play(const std::string& i_replay, const tLook& i_afterStep = {})
			{
				Application::Keyboard::Reset();
				cParvelle game;
				const Testing::cParvelleProbe probe(game);
				EXPECT_EQ(game.Initialize(), Outcomes::Success);
				PlayReplay(game, i_replay,
					[&](const uint64_t i_step)
					{
						if (i_afterStep)
						{
							i_afterStep(i_step, probe);
						}
					});
				const sOutcome outcome{probe.GoalCount(), probe.BestTime()};
				game.CleanUp();
				return outcome;
			}
		};
	}

	// R read after a step restarts the run before the next: up to the step before the goal's it takes the run
	// away (the goal then touched by the restarted, untimed run finishes nothing), from the goal's step on the
	// run is finished first.
	TEST_F(GoalAfterRestartTest, RAroundTheDemoRunsGoalStepNeverFinishesARunInNoTime)
	{
		const std::string course = m_directory.ReadFile("data/replays/full-course.replay");
		uint64_t goalStep = 0;
		const sOutcome demo = Play(course,
			[&goalStep](const uint64_t i_step, const Testing::cParvelleProbe& i_probe)
			{ goalStep = goalStep == 0 && i_probe.GoalCount() > 0 ? i_step : goalStep; });
		ASSERT_EQ(demo.goalCount, 1u);
		ASSERT_GT(demo.bestTime, 0.0f);
		ASSERT_GT(goalStep, 7u);
		for (uint64_t step = goalStep - 7; step <= goalStep + 7; ++step)
		{
			SCOPED_TRACE("R after step " + std::to_string(step) + ", the goal's step " + std::to_string(goalStep));
			Testing::sReplayKeys keys = Testing::ParseReplayKeys(course);
			Testing::PressKeyAt(keys, step, "R");
			const sOutcome restarted = Play(Testing::FormatReplayKeys(keys));
			EXPECT_EQ(restarted.goalCount, step < goalStep ? 0u : 1u);
			EXPECT_EQ(restarted.bestTime, step < goalStep ? 0.0f : demo.bestTime);
		}
	}
}
