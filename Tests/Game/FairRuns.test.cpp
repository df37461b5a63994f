// Fair runs: a run begun by R, or by the goal's restart, meets the world the program's first run
// meets, however long the world ran before; the demo's keys give its own time and splits after any
// wait, and meet the mover and the gate at the same phase.
#include "GameFixture.h"
#include "ReplayKeys.h"

#include <Application/Gamepad.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>
#include <Collision/cCollider.h>
#include <Support/cScratchDirectory.h>

#include <cmath>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cParvelleProbe;

		// A state and the seconds spent in it, as the route meets an object.
		struct sPhase
		{
			std::string state;
			float seconds = -1.0f;

			bool operator==(const sPhase&) const = default;
		};

		std::ostream& operator<<(std::ostream& io_stream, const sPhase& i_phase)
		{
			return io_stream << i_phase.state << " after " << i_phase.seconds << " s";
		}

		sPhase PhaseOf(const cStateMachine& i_stateMachine)
		{
			return {cParvelleProbe::StateName(i_stateMachine), i_stateMachine.GetTimeInState()};
		}

		// What one run of the demo's keys gave: its time and splits, and where the world stood when the route met
		// the mover (boarding it) and the gate (passing its place).
		struct sRun
		{
			sRunSplits splits;
			sPhase moverAtBoarding;
			sPhase gateAtPassing;
			// Where a restart must leave nothing behind: the first steps standing on a crumble and riding the mover.
			uint64_t onCrumbleStep = 0;
			uint64_t ridingStep = 0;
		};

		class FairRunsTest : public Testing::GameFixture
		{
		protected:
			static std::string ReadDemo()
			{
				return Testing::ReadWholeTextFile(
					std::string(BRENVIK_DATA_PARENT) + "/data/replays/full-course.replay");
			}

			// Plays i_text in a game of its own, as a program run does, and takes the first run that reached the
			// goal after step i_fromStep.
			static sRun PlayAndLook(const std::string& i_text, const uint64_t i_fromStep)
			{
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
				cParvelle game;
				const cParvelleProbe probe(game);
				sRun run;
				if (game.Initialize() != Outcomes::Success)
				{
					ADD_FAILURE() << "the game did not start";
					game.CleanUp();
					return run;
				}
				bool isBoarded = false;
				bool isPassed = false;
				bool isTaken = false;
				uint32_t goalsBefore = 0;
				sRunSplits splitsBefore;
				const auto look = [&](const uint64_t i_step)
				{
					if (i_step <= i_fromStep || isTaken)
					{
						goalsBefore = probe.GoalCount();
						return;
					}
					const cPlayer& player = probe.Player();
					if (!isBoarded && (player.mover != nullptr))
					{
						isBoarded = true;
						run.moverAtBoarding = PhaseOf(probe.Mover().stateMachine);
					}
					for (size_t index = 0; index < probe.CrumbleCount() && run.onCrumbleStep == 0; ++index)
					{
						run.onCrumbleStep = PhaseOf(probe.Crumble(index).stateMachine).state == "Shaking" ? i_step : 0;
					}
					if (run.ridingStep == 0 && (player.mover != nullptr) && probe.Mover().entity.velocity.x > 0.0f)
					{
						run.ridingStep = i_step;
					}
					if (!isPassed && player.entity.position.x > probe.Gate().closedPosition.x)
					{
						isPassed = true;
						run.gateAtPassing = PhaseOf(probe.Gate().stateMachine);
					}
					// The goal's step restarts the run, so its splits are the step's before.
					if (probe.GoalCount() > goalsBefore)
					{
						isTaken = true;
						run.splits = splitsBefore;
						run.splits.goalTime = probe.LastGoalTime();
					}
					splitsBefore = probe.RunSplits();
				};
				EXPECT_TRUE(PlayReplay(game, i_text, look));
				EXPECT_TRUE(isTaken) << "no run reached the goal after step " << i_fromStep;
				game.CleanUp();
				Audio::Stop();
				return run;
			}

			static void ExpectSameRun(const sRun& i_run, const sRun& i_demo)
			{
				EXPECT_EQ(i_run.splits.goalTime, i_demo.splits.goalTime);
				for (size_t index = 0; index < std::size(i_demo.splits.checkpointTimes); ++index)
				{
					EXPECT_EQ(i_run.splits.checkpointTimes[index], i_demo.splits.checkpointTimes[index])
						<< "checkpoint " << index;
				}
				EXPECT_EQ(i_run.moverAtBoarding, i_demo.moverAtBoarding);
				EXPECT_EQ(i_run.gateAtPassing, i_demo.gateAtPassing);
			}

			// The demo's keys from step i_start on, in place of whatever io_keys held there.
			static void PlayDemoFrom(
				Testing::sReplayKeys& io_keys, const Testing::sReplayKeys& i_demo, const uint64_t i_start)
			{
				for (const auto& [step, held] : i_demo.keysFrom)
				{
					io_keys.keysFrom[i_start + step] = held;
				}
				io_keys.endStep = i_start + i_demo.endStep;
			}

			// A session kept on record: its keys played as the loop plays them, the best run's replay read back once
			// the records are written. i_slowDown, when not 0, adds a minute to the run under way at that step.
			std::string PlaySessionOnRecord(
				const std::string& i_folder, const std::string& i_text, const uint64_t i_slowDown)
			{
				namespace Run = Application::DeterministicRun;
				// A program of its own, which starts with nothing held.
				Application::Keyboard::Reset();
				Application::Gamepad::Reset();
				cParvelle game;
				const cParvelleProbe probe(game);
				game.UseRecords(i_folder.c_str());
				std::string problem;
				if (game.Initialize() != Outcomes::Success || !Run::ParseReplay(i_text, "session.replay", problem))
				{
					ADD_FAILURE() << "the session did not start " << problem;
					game.CleanUp();
					Run::Reset();
					return "";
				}
				Run::BeginLoop(StepSeconds);
				uint64_t stepsDone = 0;
				for (bool isLastStep = false; !isLastStep;)
				{
					isLastStep = Run::BeginPass(stepsDone);
					Run::BeginStep(stepsDone + 1);
					game.StepSimulation(StepSeconds);
					++stepsDone;
					if (stepsDone == i_slowDown)
					{
						probe.RunTime() += 60.0f;
					}
					Run::ReplayThrough(stepsDone);
					game.ApplyInputAfterSteps();
					Run::EndSteps(stepsDone);
				}
				// The writer formats the replay with what the run pinned: the recording stays until it is done.
				game.CleanUp();
				Audio::Stop();
				Run::Reset();
				const std::string courseFolder = i_folder + "/courses/" + game.GetCourseName();
				const std::string records = Testing::ReadWholeTextFile(courseFolder + "/records");
				const size_t name = records.find("\nreplay ");
				EXPECT_NE(name, std::string::npos) << records;
				if (name == std::string::npos)
				{
					return "";
				}
				const size_t end = records.find('\n', name + 1);
				return Testing::ReadWholeTextFile(courseFolder + "/" + records.substr(name + 8, end - name - 8));
			}
		};

		// Long enough after R for the respawn and the drop onto the roof, so that the demo's first key finds the
		// player standing as at the program's start.
		constexpr uint64_t AfterRestartSteps = 60;
	}

	// The world runs during the wait (a run was begun), each wait leaving the mover and the gate elsewhere.
	TEST_F(FairRunsTest, TheDemosKeysAfterAnyWaitAndRGiveItsTimeSplitsAndPhases)
	{
		const std::string demoText = ReadDemo();
		ASSERT_FALSE(demoText.empty());
		const Testing::sReplayKeys demo = Testing::ParseReplayKeys(demoText);
		const sRun first = PlayAndLook(demoText, 0);
		ASSERT_GT(first.splits.goalTime, 0.0f);
		ASSERT_FALSE(first.moverAtBoarding.state.empty());
		ASSERT_FALSE(first.gateAtPassing.state.empty());

		// Two steps of Right begin a run; then the player stands through the wait.
		for (const uint64_t wait : {1u, 97u, 271u, 540u, 1000u})
		{
			SCOPED_TRACE("a wait of " + std::to_string(wait) + " steps");
			Testing::sReplayKeys keys{demo.header, {{1, " Right"}, {3, ""}}, 0};
			const uint64_t restart = 3 + wait;
			Testing::PressKeyAt(keys, restart, "R");
			PlayDemoFrom(keys, demo, restart + AfterRestartSteps);
			ExpectSameRun(PlayAndLook(Testing::FormatReplayKeys(keys), restart), first);
		}
	}

	// The goal's own restart begins the next run: the demo played twice, a wait between, gives its run twice.
	TEST_F(FairRunsTest, TheRunAfterTheGoalsRestartIsTheFirstRunAgain)
	{
		const std::string demoText = ReadDemo();
		const Testing::sReplayKeys demo = Testing::ParseReplayKeys(demoText);
		const sRun first = PlayAndLook(demoText, 0);
		Testing::sReplayKeys keys = demo;
		const uint64_t second = demo.endStep + 333;
		PlayDemoFrom(keys, demo, second);
		ExpectSameRun(PlayAndLook(Testing::FormatReplayKeys(keys), second), first);
	}

	// R pressed standing on a crumble (its landing still seen on the restart's step) or riding the mover (its
	// carry still due): the next run is the demo's all the same.
	TEST_F(FairRunsTest, ARestartOnACrumbleOrTheMoverLeavesNothingBehind)
	{
		const std::string demoText = ReadDemo();
		const Testing::sReplayKeys demo = Testing::ParseReplayKeys(demoText);
		const sRun first = PlayAndLook(demoText, 0);
		ASSERT_GT(first.onCrumbleStep, 0u);
		ASSERT_GT(first.ridingStep, 0u);
		for (const uint64_t restart : {first.onCrumbleStep, first.ridingStep})
		{
			SCOPED_TRACE("R at step " + std::to_string(restart));
			Testing::sReplayKeys keys = demo;
			keys.keysFrom.erase(keys.keysFrom.upper_bound(restart), keys.keysFrom.end());
			Testing::PressKeyAt(keys, restart, "R");
			keys.keysFrom[restart + 1] = "";
			PlayDemoFrom(keys, demo, restart + AfterRestartSteps);
			ExpectSameRun(PlayAndLook(Testing::FormatReplayKeys(keys), restart), first);
		}
	}

	namespace
	{
		// What one moving object shows and does, for comparing the world at two moments.
		struct sObjectShot
		{
			std::string state;
			float timeInState = 0.0f;
			Math::sVec3 position;
			Math::sVec3 velocity;
			const cEffect* effect = nullptr;
			bool isSolid = false;

			bool operator==(const sObjectShot& i_other) const
			{
				return state == i_other.state && timeInState == i_other.timeInState &&
					position.x == i_other.position.x && position.y == i_other.position.y &&
					velocity.x == i_other.velocity.x && velocity.y == i_other.velocity.y && effect == i_other.effect &&
					isSolid == i_other.isSolid;
			}
		};

		template <typename tObject> sObjectShot Shoot(const tObject& i_object)
		{
			return {cParvelleProbe::StateName(i_object.stateMachine), i_object.stateMachine.GetTimeInState(),
				i_object.entity.position, i_object.entity.velocity, i_object.entity.effect,
				i_object.collider->isEnabled};
		}

		std::vector<sObjectShot> ShootWorld(const cParvelleProbe& i_probe)
		{
			std::vector<sObjectShot> shots;
			for (size_t index = 0; index < i_probe.CrumbleCount(); ++index)
			{
				shots.push_back(Shoot(i_probe.Crumble(index)));
			}
			shots.push_back(Shoot(i_probe.Mover()));
			shots.push_back(Shoot(i_probe.Gate()));
			return shots;
		}

		class WorldAtRestartTest : public Testing::SettingsGameFixture, public testing::WithParamInterface<bool>
		{
		protected:
			void SetUp() override { SetUpWithSettings(GetParam() ? nullptr : "fairRestarts = false\n"); }
		};
	}

	// With fair restarts the world stands still until the run's first key and a restart puts it back as it
	// was made; with fairRestarts = false it runs on through both, as it once did.
	TEST_P(WorldAtRestartTest, TheWorldStandsUntilTheFirstKeyAndARestartPutsItBackOnlyWhenFair)
	{
		using Application::Keyboard::eKey;
		const bool isFair = GetParam();
		const std::vector<sObjectShot> made = ShootWorld(m_probe);
		Step({}, 200);
		EXPECT_EQ(ShootWorld(m_probe) == made, isFair) << "before the first key";
		// A run: the first crumble shaken by hand, the mover and the gate on their way.
		Step({eKey::Right}, 2);
		Step({}, 150);
		m_probe.Crumble(0).stateMachine.SetTrigger(m_probe.PlayerLandedIndex());
		Step({}, 60);
		ASSERT_NE(ShootWorld(m_probe), made);
		Step({eKey::R});
		Step({}, 100);
		EXPECT_EQ(ShootWorld(m_probe) == made, isFair) << "after the restart, before the next first key";
	}

	INSTANTIATE_TEST_SUITE_P(FairOrNot, WorldAtRestartTest, testing::Bool(),
		[](const testing::TestParamInfo<bool>& i_info) { return i_info.param ? "Fair" : "Continuous"; });

	// The best run's replay holds that run alone, from its restart (R, or the goal's) to its goal, so it is as
	// long as the run however long the session, and plays to the run's time and splits.
	TEST_F(FairRunsTest, TheBestRunsReplayIsThatRunAloneAndPlaysToItsTime)
	{
		const std::string demoText = ReadDemo();
		const Testing::sReplayKeys demo = Testing::ParseReplayKeys(demoText);
		const sRun first = PlayAndLook(demoText, 0);
		const struct
		{
			const char* name;
			Testing::sReplayKeys session;
			uint64_t slowDown;
		} cases[] = {
			// The demo's run made a minute slower, so that the same run after the goal's restart is the best.
			{"the goal's restart", demo, 300},
			{"R after a long wait", {demo.header, {{1, " Right"}, {3, ""}, {20003, " R"}, {20004, ""}}, 0}, 0},
		};
		for (const auto& one : cases)
		{
			SCOPED_TRACE(one.name);
			Testing::sReplayKeys session = one.session;
			const uint64_t start = session.keysFrom.empty() ? 0 : session.keysFrom.rbegin()->first;
			PlayDemoFrom(session, demo, start + AfterRestartSteps);
			const std::string folder = m_directory.GetPath() + "/records-" + std::to_string(start);
			const std::string best = PlaySessionOnRecord(folder, Testing::FormatReplayKeys(session), one.slowDown);
			ASSERT_FALSE(best.empty());
			const Testing::sReplayKeys cut = Testing::ParseReplayKeys(best);
			EXPECT_LE(cut.endStep, demo.endStep + AfterRestartSteps) << best;
			EXPECT_NE(cut.keysFrom.begin()->second.find("+GamepadBack"), std::string::npos) << best;
			EXPECT_NE(cut.header.find("\nset fairRestarts true"), std::string::npos) << best;
			ExpectSameRun(PlayAndLook(best, 0), first);
		}
	}
}
