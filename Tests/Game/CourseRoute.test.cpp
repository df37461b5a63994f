// What the full-course replay makes the player do, step by step: the route must go through
// every obstacle the course has, not around it, so that passing it proves the course fair.
#include "GameFixture.h"

#include <Application/DeterministicRun.h>
#include <Support/cScratchDirectory.h>

#include <cmath>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cParvelleProbe;
		using Testing::GameFixture;

		// Half the gate's width and half the player's: closer than this the player is under the gate.
		constexpr float UnderGateDistance = 0.4f + 0.35f;
		constexpr float GateLowerEdgeDepth = 3.0f;
		constexpr float PlayerHalfHeight = 0.5f;

		bool IsIn(const cStateMachine& i_stateMachine, const char* i_state)
		{
			return cParvelleProbe::StateName(i_stateMachine) == std::string(i_state);
		}

		class CourseRouteTest : public GameFixture
		{
		protected:
			// What the route met, gathered after every step.
			struct sRoute
			{
				// One per crumble of the course.
				std::vector<bool> hasShaken;
				int stepsRiddenOverTheGap = 0;
				int stepsUnderTheRaisedGate = 0;
				int stepsUnderTheLoweredGate = 0;
				int wallJumps = 0;
				int respawningStepsBeforeTheGoal = 0;
			};

			void Look(sRoute& io_route, bool& io_wasSliding) const
			{
				io_route.hasShaken.resize(m_probe.Course().crumbles.size());
				for (size_t i = 0; i < io_route.hasShaken.size(); ++i)
				{
					io_route.hasShaken[i] = io_route.hasShaken[i] || IsIn(m_probe.Crumble(i).stateMachine, "Shaking");
				}
				const cPlayer& player = m_probe.Player();
				const cMover& mover = m_probe.Mover();
				// Carried while the mover is well away from both of its ends.
				const float travel = mover.rightEnd.x - mover.leftEnd.x;
				if (player.mover != nullptr && mover.entity.position.x > mover.leftEnd.x + 0.25f * travel &&
					mover.entity.position.x < mover.rightEnd.x - 0.25f * travel)
				{
					++io_route.stepsRiddenOverTheGap;
				}
				const cGate& gate = m_probe.Gate();
				if (std::fabs(player.entity.position.x - gate.entity.position.x) < UnderGateDistance)
				{
					const bool isClear =
						gate.entity.position.y - GateLowerEdgeDepth > player.entity.position.y + PlayerHalfHeight;
					++(isClear ? io_route.stepsUnderTheRaisedGate : io_route.stepsUnderTheLoweredGate);
				}
				const bool isSliding = IsIn(player.stateMachine, "WallSlide");
				io_route.wallJumps +=
					io_wasSliding && IsIn(player.stateMachine, "Airborne") && player.wallJumpLockSeconds > 0.0f;
				io_wasSliding = isSliding;
				// The goal sends the player back to the start through Respawning; only before it is that a fall.
				const bool isBeforeTheGoal = m_probe.GoalCount() == 0;
				io_route.respawningStepsBeforeTheGoal +=
					isBeforeTheGoal && IsIn(player.stateMachine, "Respawning") ? 1 : 0;
			}

			// Plays the replay as the loop does, one step per pass, looking after each step.
			sRoute PlayAndLook(const std::string& i_text)
			{
				namespace Run = Application::DeterministicRun;
				sRoute route;
				std::string problem;
				if (!Run::ParseReplay(i_text, "full-course.replay", problem))
				{
					ADD_FAILURE() << problem;
					return route;
				}
				Run::BeginLoop(StepSeconds);
				bool wasSliding = false;
				uint64_t stepsDone = 0;
				for (bool isLastStep = false; !isLastStep;)
				{
					isLastStep = Run::BeginPass(stepsDone);
					m_game.StepSimulation(StepSeconds);
					++stepsDone;
					Run::ReplayThrough(stepsDone);
					m_game.ApplyInputAfterSteps();
					Run::EndSteps(stepsDone);
					Look(route, wasSliding);
				}
				Run::Reset();
				return route;
			}
		};
	}

	TEST_F(CourseRouteTest, TheFullCourseReplayMeetsEveryObstacleAndNeverFalls)
	{
		InitializeGame();
		const std::string replay =
			Testing::ReadWholeTextFile(std::string(BRENVIK_DATA_PARENT) + "/data/replays/full-course.replay");
		ASSERT_FALSE(replay.empty());
		const sRoute route = PlayAndLook(replay);
		ASSERT_EQ(route.hasShaken.size(), m_probe.Course().crumbles.size());
		for (size_t i = 0; i < route.hasShaken.size(); ++i)
		{
			EXPECT_TRUE(route.hasShaken[i]) << "crumble " << i + 1 << " was never landed on";
		}
		// Over a second of the crossing, which no jump lasts.
		EXPECT_GT(route.stepsRiddenOverTheGap, 60);
		EXPECT_GT(route.stepsUnderTheRaisedGate, 0);
		EXPECT_EQ(route.stepsUnderTheLoweredGate, 0);
		// The shaft is climbed off its walls: at least two jumps off each.
		EXPECT_GE(route.wallJumps, 4);
		EXPECT_EQ(route.respawningStepsBeforeTheGoal, 0);
		EXPECT_EQ(m_probe.GoalCount(), 1u);
	}
}
