// The jump assist: a press a moment before landing or reaching a wall, and a wall jump a moment
// after letting go of the wall, still jump with it on and not without it. Each case starts a game
// of its own, as a player starting the program with or without the setting does.
#include "GameFixture.h"

#include <Application/Settings.h>

#include <cmath>
#include <ostream>
#include <string>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;

		// 0.1 s at the game's 60 steps a second.
		constexpr int AssistSteps = 6;

		struct sCase
		{
			bool isAssistOn;
			// Steps between the press and the landing or the wall, or between letting go and the press.
			int steps;
			bool jumps;
		};

		std::ostream& operator<<(std::ostream& io_stream, const sCase& i_case)
		{
			return io_stream << (i_case.isAssistOn ? "assist, " : "no assist, ") << i_case.steps << " steps";
		}

		const sCase EarlyCases[] = {
			{false, 0, true},
			{false, 1, false},
			{false, AssistSteps, false},
			{true, 0, true},
			{true, 1, true},
			{true, AssistSteps, true},
			{true, AssistSteps + 1, false},
		};

		const sCase LateCases[] = {
			{false, 0, true},
			{false, 1, false},
			{true, 1, true},
			{true, AssistSteps, true},
			{true, AssistSteps + 1, false},
		};

		// Counted from the step the ground probe lost the roof, which is the step the body leaves it or the one
		// before: the probe's outer rays are 0.3 from the middle, inside the body's half width of 0.35.
		const sCase CoyoteCases[] = {
			{false, 1, true},
			{false, 4, true},
			{false, AssistSteps, true},
			{false, AssistSteps + 1, false},
			{true, 1, true},
			{true, 4, true},
			{true, AssistSteps, true},
			{true, AssistSteps + 1, false},
		};

		class JumpAssistTest : public Testing::SettingsGameFixture, public testing::WithParamInterface<sCase>
		{
		protected:
			void SetUp() override { SetUpWithSettings(GetParam().isAssistOn ? "jumpAssist = true\n" : nullptr); }

			std::string State() const { return m_probe.PlayerStateName(); }
			cPlayer& Player() const { return m_probe.Player(); }

			// Steps with i_keys until the player is in i_state; the steps taken, or -1 after i_limit.
			int StepUntil(const std::initializer_list<eKey> i_keys, const char* const i_state, const int i_limit = 120)
			{
				for (int step = 1; step <= i_limit; ++step)
				{
					Step(i_keys);
					if (State() == i_state)
					{
						return step;
					}
				}
				return -1;
			}

			// In the air left of the chimney wall's left face (x 61.6), a run of some steps away from it.
			void PlaceBesideTheWall() const
			{
				Player().entity.position = {59.6f, 8.0f, 0.0f};
				Player().entity.velocity = {};
			}
		};

		using JumpAssistEarlyTest = JumpAssistTest;
		using JumpAssistLateTest = JumpAssistTest;
		using JumpAssistCoyoteTest = JumpAssistTest;
	}

	// The press is tapped, so that the jump is the press's and not a held key's.
	TEST_P(JumpAssistEarlyTest, APressBeforeLandingJumpsOnLandingOnlyWithinTheAssist)
	{
		ASSERT_TRUE(StepUntilGrounded());
		Step({}, 3);
		// The same jump twice: the first finds its landing, the second is pressed before it.
		Step({eKey::Space});
		const int landing = StepUntil({}, "Grounded");
		ASSERT_GT(landing, AssistSteps + 1);
		Step({}, 3);
		Step({eKey::Space});
		Step({}, landing - GetParam().steps);
		Step({eKey::Space});
		Step({}, GetParam().steps);
		EXPECT_EQ(State() == "Airborne" && Player().entity.velocity.y > 0.0f, GetParam().jumps);
		if (!GetParam().jumps)
		{
			// A lost press is not kept for later either.
			Step({}, AssistSteps + 2);
			EXPECT_EQ(State(), "Grounded");
		}
	}

	TEST_P(JumpAssistEarlyTest, APressBeforeReachingAWallWallJumpsOnlyWithinTheAssist)
	{
		// The same fall twice: the first finds when it reaches the wall, the second is pressed before.
		PlaceBesideTheWall();
		const int touch = StepUntil({eKey::Right}, "WallSlide");
		ASSERT_GT(touch, AssistSteps + 1);
		ASSERT_GT(StepUntil({}, "Airborne"), 0);
		PlaceBesideTheWall();
		Step({eKey::Right}, touch - GetParam().steps);
		Step({eKey::Right, eKey::Space});
		Step({eKey::Right}, GetParam().steps);
		const bool hasWallJumped = State() == "Airborne" && Player().entity.velocity.x == -6.5f;
		EXPECT_EQ(hasWallJumped, GetParam().jumps);
	}

	TEST_P(JumpAssistLateTest, AWallJumpAfterLettingGoOfTheWallTakesOnlyWithinTheAssist)
	{
		PlaceBesideTheWall();
		ASSERT_GT(StepUntil({eKey::Right}, "WallSlide"), 0);
		Step({eKey::Right}, 5);
		ASSERT_EQ(State(), "WallSlide");
		Step({}, GetParam().steps);
		Step({eKey::Space});
		const bool hasWallJumped = State() == "Airborne" && Player().entity.velocity.x == -6.5f;
		EXPECT_EQ(hasWallJumped, GetParam().jumps);
	}

	// Run off the first roof's edge and press Space some steps later. The grace is player.fsmbin's LeftEdge, the
	// same with the assist or without it: a jump still takes for 0.1 s after running off, which is more than the
	// assist would add.
	TEST_P(JumpAssistCoyoteTest, APressJustAfterRunningOffAnEdgeJumpsWithinTheEdgesGraceWithOrWithoutTheAssist)
	{
		const cStateMachineDefinition& player = *Player().stateMachine.GetDefinition();
		float grace = 0.0f;
		for (const sTransitionRecord& transition : player.GetOwnTransitions(player.FindStateIndex("LeftEdge")))
		{
			grace = transition.conditionCount == 0 ? transition.minimumTimeInState : grace;
		}
		ASSERT_EQ(std::lround(grace / StepSeconds), AssistSteps) << "the table counts the edge's grace in steps";
		ASSERT_TRUE(StepUntilGrounded());
		ASSERT_GT(StepUntil({eKey::Right}, "LeftEdge"), 0);
		Step({eKey::Right}, GetParam().steps - 1);
		Step({eKey::Right, eKey::Space});
		const bool hasJumped = State() == "Airborne" && Player().entity.velocity.y > 0.0f;
		EXPECT_EQ(hasJumped, GetParam().jumps);
	}

	INSTANTIATE_TEST_SUITE_P(Cases, JumpAssistEarlyTest, testing::ValuesIn(EarlyCases));
	INSTANTIATE_TEST_SUITE_P(Cases, JumpAssistLateTest, testing::ValuesIn(LateCases));
	INSTANTIATE_TEST_SUITE_P(Cases, JumpAssistCoyoteTest, testing::ValuesIn(CoyoteCases));
}
