// The player, a step at a time, with the keys a test holds.
#include "GameFixture.h"

#include <Collision/cCollider.h>

#include <array>
#include <cmath>
#include <string>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;
		using Testing::GameFixture;

		class PlayerTest : public GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
			}

			std::string State() const { return m_probe.PlayerStateName(); }
			cPlayer& Player() const { return m_probe.Player(); }
			float VerticalSpeed() const { return Player().entity.velocity.y; }
		};

		struct sRunCase
		{
			const char* name;
			std::initializer_list<eKey> keys;
			float speed;
		};

		const sRunCase RunCases[] = {
			{"Right", {eKey::Right}, 6.0f},
			{"D", {eKey::D}, 6.0f},
			{"Left", {eKey::Left}, -6.0f},
			{"A", {eKey::A}, -6.0f},
			{"both arrows", {eKey::Left, eKey::Right}, 0.0f},
			{"A and D", {eKey::A, eKey::D}, 0.0f},
			{"Left and D", {eKey::Left, eKey::D}, 0.0f},
			{"none", {}, 0.0f},
		};
	}

	TEST_F(PlayerTest, DropsOntoTheFirstRoofAndStandsOnIt)
	{
		ASSERT_TRUE(StepUntilGrounded());
		Step({}, 30);
		EXPECT_EQ(State(), "Grounded");
		EXPECT_NEAR(Player().entity.position.y, 0.5f, 0.02f);
		EXPECT_TRUE(Player().hasGroundContact);
		EXPECT_EQ(Player().entity.effect, m_probe.Effect(eTint::PlayerGrounded));
	}

	TEST_F(PlayerTest, TheRunKeysSetTheSpeedAndTheLean)
	{
		ASSERT_TRUE(StepUntilGrounded());
		for (const sRunCase& run : RunCases)
		{
			Step(run.keys, 3);
			EXPECT_FLOAT_EQ(Player().entity.velocity.x, run.speed) << run.name;
			// The top leans toward the run: -0.05 rad per unit of speed about z, 0.3 rad at full speed.
			const float angle = run.speed * -0.05f;
			EXPECT_NEAR(Player().entity.orientation.w, std::cos(angle / 2), 1e-6f) << run.name;
			EXPECT_NEAR(Player().entity.orientation.z, std::sin(angle / 2), 1e-6f) << run.name;
			EXPECT_EQ(Player().entity.orientation.x, 0.0f) << run.name;
			EXPECT_EQ(State(), "Grounded") << run.name;
		}
	}

	TEST_F(PlayerTest, HoldingBothRunKeysDoesNotStartTheRunTimer)
	{
		Step({eKey::Left, eKey::Right}, 20);
		EXPECT_FALSE(m_probe.IsRunTimerRunning());
		Step({eKey::Right});
		EXPECT_TRUE(m_probe.IsRunTimerRunning());
	}

	TEST_F(PlayerTest, AHeldJumpRisesToItsApexAndLandsAfterItsTimeInTheAir)
	{
		ASSERT_TRUE(StepUntilGrounded());
		const float ground = Player().entity.position.y;
		Step({eKey::Space});
		EXPECT_EQ(State(), "Airborne");
		EXPECT_FLOAT_EQ(VerticalSpeed(), 12.0f);
		EXPECT_TRUE(Player().isJumpHeld);
		float apex = ground;
		int steps = 1;
		while (State() != "Grounded" && steps < 120)
		{
			Step({eKey::Space});
			apex = std::fmax(apex, Player().entity.position.y);
			++steps;
		}
		// v²/2g = 2.4 and 2v/g = 0.8 s, give or take the steps' rounding.
		EXPECT_NEAR(apex - ground, 2.4f, 0.15f);
		EXPECT_NEAR(steps, 48, 3);
		EXPECT_NEAR(Player().entity.position.y, ground, 0.02f);
	}

	TEST_F(PlayerTest, ReleasingSpaceWhileRisingCutsTheJumpOnceAndWhileFallingOnlyEndsTheHold)
	{
		ASSERT_TRUE(StepUntilGrounded());
		Step({eKey::Space}, 5);
		const float rising = VerticalSpeed();
		ASSERT_GT(rising, 0.0f);
		Step({});
		EXPECT_FLOAT_EQ(VerticalSpeed(), (rising - 0.5f) * 0.45f);
		EXPECT_FALSE(Player().isJumpHeld);
		const float cut = VerticalSpeed();
		Step({});
		EXPECT_FLOAT_EQ(VerticalSpeed(), cut - 0.5f);

		ASSERT_TRUE(StepUntilGrounded());
		Step({eKey::Space});
		while (VerticalSpeed() > 0.0f)
		{
			Step({eKey::Space});
		}
		const float falling = VerticalSpeed();
		Step({});
		EXPECT_FALSE(Player().isJumpHeld);
		EXPECT_FLOAT_EQ(VerticalSpeed(), falling - 0.5f);
	}

	TEST_F(PlayerTest, ASpacePressIsOfferedToOneStepOnly)
	{
		ASSERT_TRUE(StepUntilGrounded());
		Step({eKey::Space});
		ASSERT_EQ(State(), "Airborne");
		Step({eKey::Space}, 28);
		ASSERT_LT(VerticalSpeed(), 0.0f);
		ASSERT_EQ(State(), "Airborne");
		Step({});
		// Pressed again while falling, where no transition takes it, and held through the landing:
		// the press is gone by then and no jump follows.
		Step({eKey::Space});
		EXPECT_FALSE(m_probe.IsJumpRequested());
		for (int i = 0; i < 120 && State() != "Grounded"; ++i)
		{
			Step({eKey::Space});
		}
		ASSERT_EQ(State(), "Grounded");
		Step({eKey::Space}, 10);
		EXPECT_EQ(State(), "Grounded");
		EXPECT_LE(VerticalSpeed(), 0.0f);
		// A fresh press does jump.
		Step({});
		Step({eKey::Space});
		EXPECT_EQ(State(), "Airborne");
		EXPECT_FLOAT_EQ(VerticalSpeed(), 12.0f);
	}

	TEST_F(PlayerTest, AWallSlowsTheFallAndAWallJumpPushesAwayAndLocksTheRunKeys)
	{
		// In the air beside the chimney wall's left face (x 61.6), pressing into it.
		Player().entity.position = {61.2f, 8.0f, 0.0f};
		Player().entity.velocity = {};
		Step({eKey::Right}, 30);
		ASSERT_EQ(State(), "WallSlide");
		EXPECT_EQ(Player().entity.effect, m_probe.Effect(eTint::PlayerWallSlide));
		EXPECT_FLOAT_EQ(VerticalSpeed(), -2.5f);
		EXPECT_FLOAT_EQ(Player().wallNormal.x, -1.0f);

		Step({eKey::Right, eKey::Space});
		EXPECT_EQ(State(), "Airborne");
		EXPECT_FLOAT_EQ(Player().entity.velocity.x, -6.5f);
		EXPECT_FLOAT_EQ(VerticalSpeed(), 12.0f);
		EXPECT_FLOAT_EQ(Player().wallJumpLockSeconds, 0.2f);
		// 0.2 s is twelve steps: the run keys do not steer, gravity still acts.
		for (int step = 1; step <= 12; ++step)
		{
			const float before = VerticalSpeed();
			Step({eKey::Right, eKey::Space});
			EXPECT_FLOAT_EQ(Player().entity.velocity.x, -6.5f) << step;
			EXPECT_FLOAT_EQ(VerticalSpeed(), before - 0.5f) << step;
		}
		// The lock counts down in steps of 1/60 s, whose float sum may leave a hair above 0 for one step more.
		Step({eKey::Right, eKey::Space}, 2);
		EXPECT_FLOAT_EQ(Player().entity.velocity.x, 6.0f);
	}

	TEST_F(PlayerTest, ContactsAreToldApartByLayerNormalAndFirstStep)
	{
		cCollider* const wall = m_probe.Piece(4).collider;
		cCollider* const crumble = m_probe.Crumble(1).collider;
		cCollider* const killzone = m_probe.Killzone().collider;
		ASSERT_TRUE(wall != nullptr && crumble != nullptr && killzone != nullptr);
		// A run underway: a world standing still before the first key takes no landing.
		m_probe.TimeRun(0.0f);
		const struct
		{
			const char* name;
			sContact contact;
			bool isBegin;
			bool isWallContact;
			bool isLanded;
			bool isFellOut;
		} cases[] = {
			{"wall side", {wall, {-1.0f, 0.0f, 0.0f}, 0.1f}, false, true, false, false},
			{"standing on a wall block", {wall, {0.0f, 1.0f, 0.0f}, 0.1f}, true, false, false, false},
			{"wall at 0.7 exactly", {wall, {0.7f, 0.714f, 0.0f}, 0.1f}, true, false, false, false},
			{"on a crumble, later step", {crumble, {0.0f, 1.0f, 0.0f}, 0.1f}, false, false, true, false},
			{"beside a crumble", {crumble, {1.0f, 0.0f, 0.0f}, 0.1f}, true, false, false, false},
			{"kill zone, later step", {killzone, {0.0f, 1.0f, 0.0f}, 0.1f}, false, false, false, false},
			{"kill zone, first step", {killzone, {0.0f, 1.0f, 0.0f}, 0.1f}, true, false, false, true},
		};
		for (const auto& test : cases)
		{
			Player().hasWallContact = false;
			m_probe.ContactPlayer(test.contact, test.isBegin);
			EXPECT_EQ(Player().hasWallContact, test.isWallContact) << test.name;
			EXPECT_EQ(m_probe.Crumble(1).stateMachine.IsTriggerSet(m_probe.PlayerLandedIndex()), test.isLanded)
				<< test.name;
			EXPECT_EQ(Player().stateMachine.IsTriggerSet(m_probe.FellOutIndex()), test.isFellOut) << test.name;
			// Triggers last until the next update; one step clears them for the next case.
			Step({});
		}
	}

	TEST_F(PlayerTest, FallingIntoTheKillZoneRespawnsAtTheRespawnPointAndStaysStillThere)
	{
		Step({}, 5);
		Player().entity.position = {43.0f, -6.5f, 0.0f};
		Step({});
		EXPECT_EQ(State(), "Respawning");
		EXPECT_EQ(Player().entity.effect, m_probe.Effect(eTint::PlayerRespawning));
		EXPECT_FLOAT_EQ(Player().entity.position.x, 0.0f);
		EXPECT_FLOAT_EQ(Player().entity.position.y, 0.6f);
		Step({eKey::Right}, 10);
		EXPECT_EQ(State(), "Respawning");
		EXPECT_FLOAT_EQ(Player().entity.velocity.x, 0.0f);
		// Upright while respawning.
		EXPECT_FLOAT_EQ(Player().entity.orientation.w, 1.0f);
		Step({}, 40);
		EXPECT_NE(State(), "Respawning");
	}

	TEST_F(PlayerTest, WalkingOffAnEdgeStillAllowsAJumpForAMoment)
	{
		ASSERT_TRUE(StepUntilGrounded());
		// roof_start ends at x 7; the probe's outer rays reach 0.3 past the body's centre.
		Player().entity.position.x = 7.25f;
		Step({eKey::Right}, 2);
		ASSERT_EQ(State(), "LeftEdge");
		Step({eKey::Right, eKey::Space});
		EXPECT_EQ(State(), "Airborne");
		EXPECT_FLOAT_EQ(VerticalSpeed(), 12.0f);
	}
}

namespace brenvik
{
	namespace
	{
		// Everything about the player a replay could change, compared exactly.
		struct sPlayerSnapshot
		{
			std::array<float, 10> numbers;
			uint16_t state;
			bool operator==(const sPlayerSnapshot&) const = default;
		};

		// Runs right, jumps over the first gap, cuts a jump, walks back and jumps again.
		constexpr const char* MixedRun =
			"parvelle-replay 1\n10 Right\n65 Right Space\n110 Right\n120 Right Space\n124 Right\n150 Left\n"
			"165 Left Space\n180\n260 end\n";

		sPlayerSnapshot Snapshot(const cPlayer& i_player)
		{
			const cEntity& entity = i_player.entity;
			return {{entity.position.x, entity.position.y, entity.position.z, entity.velocity.x, entity.velocity.y,
						entity.velocity.z, entity.orientation.w, entity.orientation.x, entity.orientation.y,
						entity.orientation.z},
				i_player.stateMachine.GetCurrentState()};
		}
	}

	TEST_F(PlayerTest, AReplayPlayedTwiceEndsInExactlyTheSameState)
	{
		ASSERT_TRUE(PlayReplay(m_game, MixedRun));
		const sPlayerSnapshot first = Snapshot(Player());
		m_game.CleanUp();
		Application::Keyboard::Reset();

		cParvelle again;
		const Testing::cParvelleProbe probe(again);
		ASSERT_EQ(again.Initialize(), Outcomes::Success);
		const bool isPlayed = PlayReplay(again, MixedRun);
		const sPlayerSnapshot second = Snapshot(probe.Player());
		again.CleanUp();
		ASSERT_TRUE(isPlayed);
		EXPECT_TRUE(first == second);
		// Over the first gap (x 7 to 9.5) and back a little, still on the second roof.
		EXPECT_GT(first.numbers[0], 9.5f);
	}

	TEST_F(PlayerTest, ASecondOfRightInAReplayRunsThePlayerSixUnitsRight)
	{
		ASSERT_TRUE(StepUntilGrounded());
		const float start = Player().entity.position.x;
		ASSERT_TRUE(PlayReplay(m_game, "parvelle-replay 1\n1 Right\n61\n80 end\n"));
		EXPECT_NEAR(Player().entity.position.x - start, 6.0f, 0.15f);
	}
}
