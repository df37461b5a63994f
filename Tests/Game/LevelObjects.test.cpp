// The crumbling platforms, the mover and the gate, stepped with the game as the loop steps it.
// When their states change is their files' business; these tests follow the states as they come.
#include "../Course/CourseBytes.h"
#include "GameFixture.h"
#include "LevelCycles.h"

#include <AssetBuilder/BuildCollision.h>
#include <AssetBuilder/Builders.h>

#include <Application/DeterministicRun.h>
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cGameDirectory;
		using Testing::cParvelleProbe;
		using Testing::GameFixture;

		// Long enough for any state of the level's files to end.
		constexpr int StateStepLimit = 60 * 20;

		// Fixture for tests that step the real game and read its objects through m_probe. SetUp
		// starts the game with a run underway, so a test body can step at once. A derived fixture
		// that must change data files first sets m_isInitializeLeftToTest in its constructor and
		// makes the start itself, since the files have to be in place before Initialize reads
		// them.
		class LevelObjectsTest : public GameFixture
		{
		protected:
			explicit LevelObjectsTest(const cGameDirectory::eData i_data = cGameDirectory::eData::Linked)
				: GameFixture(i_data)
			{
			}

			void SetUp() override
			{
				GameFixture::SetUp();
				// A failed ASSERT inside GameFixture::SetUp returns from that function alone, so
				// it has to be asked for here before the game is started on a half-made fixture.
				if (!HasFatalFailure() && !m_isInitializeLeftToTest)
				{
					StartGame();
				}
			}

			// The game with a run underway: before a run's first key the world stands still.
			void StartGame()
			{
				InitializeGame();
				// Puts the run underway without pressing a key, so the player has not been moved
				// by one.
				m_probe.TimeRun(0.0f);
			}

			// Steps with no key down until the instance is in i_state; false if it never gets there.
			bool StepUntilState(const cStateMachine& i_stateMachine, const std::string& i_state)
			{
				for (int i = 0; i < StateStepLimit; ++i)
				{
					// Looked at before stepping: an instance already in the state costs no step,
					// and a return leaves it on the step where the state was first seen. Callers
					// rely on this to check what holds right on entry.
					if (cParvelleProbe::StateName(i_stateMachine) == i_state)
					{
						return true;
					}
					Step({});
				}
				// Records the failure without ending the test; callers wrap the call in
				// ASSERT_TRUE to stop there.
				ADD_FAILURE() << "never reached " << i_state;
				return false;
			}

			// Puts the player just above a point of a surface, still, to land there on the next steps.
			void DropPlayerAt(const float i_x, const float i_surfaceY) const
			{
				// i_surfaceY is the height of the top, not of the object's position. For a
				// platform callers pass its y plus 0.3, which puts the player's position 0.85
				// above the platform's.
				m_probe.Player().entity.position = {i_x, i_surfaceY + 0.55f, 0.0f};
				m_probe.Player().entity.velocity = {};
			}

			// Back on the first roof, away from every moving object.
			void ParkPlayer() const { DropPlayerAt(0.0f, 0.0f); }

			// Read by SetUp, so it has to be set by the time the constructors are done.
			bool m_isInitializeLeftToTest = false;
		};

		bool IsRayBlockedAbove(const Math::sVec3& i_point)
		{
			Collision::sRaycastHit hit;
			// Runs from 2.0 above the point down to 0.5 below it, in the plane z = 0. A top 0.3
			// above the point is therefore well within reach, while a hit can also come from
			// anything else in that span.
			return Collision::Raycast({i_point.x, i_point.y + 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.5f, hit, 0xFFFFFFFFu);
		}
	}

	// Follows one platform through its whole cycle, with the two others as controls: they must
	// still be Solid at the end, so a landing reaches just the platform landed on.
	TEST_F(LevelObjectsTest, ACrumbleShakesFallsReturnsAndIsSolidAgainWhereItWas)
	{
		cCrumble& crumble = m_probe.Crumble(1);
		const Math::sVec3 home = crumble.homePosition;
		DropPlayerAt(home.x, home.y + 0.3f);
		ASSERT_TRUE(StepUntilState(crumble.stateMachine, "Shaking"));
		EXPECT_EQ(crumble.entity.effect, m_probe.Effect(eTint::CrumbleShaking));
		// The player leaves as soon as the shaking has begun; the rest of the cycle has to go on
		// with nobody standing there.
		ParkPlayer();
		float widestShake = 0.0f;
		while (cParvelleProbe::StateName(crumble.stateMachine) == std::string("Shaking"))
		{
			// About home along x only, 0.03 growing to 0.08 as the fall comes near.
			EXPECT_EQ(crumble.entity.position.y, home.y);
			// Keeps the largest distance seen. Ending above 0.03, the size the shake starts with,
			// shows that it grew, while the check below bounds each step by 0.08.
			widestShake = std::fmax(widestShake, std::fabs(crumble.entity.position.x - home.x));
			EXPECT_LE(std::fabs(crumble.entity.position.x - home.x), 0.08f + 1e-5f);
			Step({});
		}
		EXPECT_GT(widestShake, 0.03f);
		ASSERT_EQ(cParvelleProbe::StateName(crumble.stateMachine), std::string("Fallen"));
		EXPECT_FALSE(crumble.collider->isEnabled);
		EXPECT_EQ(crumble.entity.effect, m_probe.Effect(eTint::CrumbleFallen));
		EXPECT_FALSE(IsRayBlockedAbove(home));
		// The time is read back from the machine after these steps, so the expected drop doesn't
		// depend on when within a step the state was entered. At 0.05 s it would be 0.05 * 15 *
		// 0.05 = 0.0375 below home.
		Step({}, 3);
		const float time = crumble.stateMachine.GetTimeInState();
		EXPECT_FLOAT_EQ(crumble.entity.position.y, home.y - (time * 15.0f) * time);

		ASSERT_TRUE(StepUntilState(crumble.stateMachine, "Returning"));
		EXPECT_EQ(crumble.entity.effect, m_probe.Effect(eTint::CrumbleReturning));
		Step({});
		// It rises from 2.0 below home, looking solid while its collider is still off.
		EXPECT_LT(crumble.entity.position.y, home.y - 1.5f);
		EXPECT_FALSE(crumble.collider->isEnabled);
		EXPECT_FALSE(IsRayBlockedAbove(home));

		ASSERT_TRUE(StepUntilState(crumble.stateMachine, "Solid"));
		// Compared exactly: neither the shake's offset in x nor a rounding rest of the rise in y
		// may stay behind, or the platform would wander from cycle to cycle.
		EXPECT_EQ(crumble.entity.position.x, home.x);
		EXPECT_EQ(crumble.entity.position.y, home.y);
		EXPECT_TRUE(crumble.collider->isEnabled);
		EXPECT_EQ(crumble.entity.effect, m_probe.Effect(eTint::CrumbleSolid));
		EXPECT_TRUE(IsRayBlockedAbove(home));
		// The other platforms were never stood on.
		EXPECT_EQ(cParvelleProbe::StateName(m_probe.Crumble(0).stateMachine), std::string("Solid"));
		EXPECT_EQ(cParvelleProbe::StateName(m_probe.Crumble(2).stateMachine), std::string("Solid"));
	}

	// Calls MoveMover directly instead of stepping, so each case sets its own start and no state
	// machine has a say in the change.
	TEST_F(LevelObjectsTest, MoveMoverStopsExactlyAtEachEnd)
	{
		// The change is added to the fraction and the sum held to 0..1: 0.9 + 0.3 would be 1.2 and
		// stops at 1.0, 0.1 - 0.5 would be -0.4 and stops at 0.0. The cases starting at an end and
		// pushing further must not move at all.
		const struct
		{
			float fraction;
			float change;
			float expectedFraction;
		} cases[] = {
			{0.0f, 0.25f, 0.25f},
			{0.9f, 0.3f, 1.0f},
			{1.0f, 0.1f, 1.0f},
			{0.1f, -0.5f, 0.0f},
			{0.0f, -0.1f, 0.0f},
			{0.6f, -0.2f, 0.4f},
		};
		cMover& mover = m_probe.Mover();
		for (const auto& test : cases)
		{
			const float startX = mover.leftEnd.x + (mover.rightEnd.x - mover.leftEnd.x) * test.fraction;
			// Fraction and position are set to agree, since the displacement checked below is
			// measured from startX.
			mover.travelFraction = test.fraction;
			mover.entity.position = {startX, mover.leftEnd.y, 0.0f};
			cParvelleProbe::MoveMover(mover, test.change);
			const float endX = mover.leftEnd.x + (mover.rightEnd.x - mover.leftEnd.x) * test.expectedFraction;
			EXPECT_FLOAT_EQ(mover.travelFraction, test.expectedFraction) << test.fraction << " + " << test.change;
			EXPECT_FLOAT_EQ(mover.entity.position.x, endX) << test.fraction << " + " << test.change;
			// Only the distance actually travelled, at an end what was left of the way.
			EXPECT_NEAR(mover.stepDisplacement.x, endX - startX, 1e-5f) << test.fraction << " + " << test.change;
			// The velocity is the step's real displacement times 60 steps a second. In the case
			// 0.9 + 0.3 it comes from a tenth of the way, not from three tenths, so it drops on
			// the step that reaches an end.
			EXPECT_NEAR(mover.entity.velocity.x, (endX - startX) * 60.0f, 1e-3f)
				<< test.fraction << " + " << test.change;
			EXPECT_EQ(mover.entity.position.y, mover.leftEnd.y);
		}
	}

	TEST_F(LevelObjectsTest, TheMoverCarriesAStandingPlayerOnlyWhileItMoves)
	{
		cMover& mover = m_probe.Mover();
		cPlayer& player = m_probe.Player();
		Step({});
		ASSERT_EQ(cParvelleProbe::StateName(mover.stateMachine), std::string("WaitLeft"));
		DropPlayerAt(mover.leftEnd.x, mover.leftEnd.y + 0.3f);
		ASSERT_TRUE(StepUntilGrounded());
		Step({});
		// Guards the premise of the checks below: a player standing on a roof would keep its x
		// just as well, and the waiting loop would prove nothing.
		ASSERT_TRUE(player.mover != nullptr);
		const float standingX = player.entity.position.x;
		while (cParvelleProbe::StateName(mover.stateMachine) == std::string("WaitLeft"))
		{
			EXPECT_EQ(mover.stepDisplacement.x, 0.0f);
			EXPECT_EQ(mover.entity.velocity.x, 0.0f);
			EXPECT_EQ(mover.entity.effect, m_probe.Effect(eTint::MoverWaiting));
			EXPECT_EQ(player.entity.position.x, standingX);
			Step({});
		}
		ASSERT_EQ(cParvelleProbe::StateName(mover.stateMachine), std::string("MovingRight"));
		EXPECT_EQ(mover.entity.effect, m_probe.Effect(eTint::MoverMoving));
		// What must hold is the distance between the two, not the player's own x. It is taken on
		// the first step seen in MovingRight and compared 30 steps later, with a small tolerance
		// because both positions are float sums.
		const float offset = player.entity.position.x - mover.entity.position.x;
		Step({}, 30);
		EXPECT_GT(mover.entity.position.x, mover.leftEnd.x + 1.0f);
		EXPECT_NEAR(player.entity.position.x - mover.entity.position.x, offset, 1e-3f);

		// At the far end it stands exactly there, and the file sees a full crossing.
		ParkPlayer();
		ASSERT_TRUE(StepUntilState(mover.stateMachine, "WaitRight"));
		// Exact equality is meant: the fraction is held at 1.0 on arrival, so the position has to
		// be the end itself and not a sum that came close to it.
		EXPECT_EQ(mover.travelFraction, 1.0f);
		EXPECT_EQ(mover.entity.position.x, mover.rightEnd.x);
		EXPECT_EQ(mover.stepDisplacement.x, 0.0f);
		ASSERT_TRUE(StepUntilState(mover.stateMachine, "MovingLeft"));
		ASSERT_TRUE(StepUntilState(mover.stateMachine, "WaitLeft"));
		EXPECT_EQ(mover.travelFraction, 0.0f);
		EXPECT_EQ(mover.entity.position.x, mover.leftEnd.x);
	}

	TEST_F(LevelObjectsTest, TheGateRisesStaysOpenAndSinksBackToItsClosedPosition)
	{
		cGate& gate = m_probe.Gate();
		const Math::sVec3 closed = gate.closedPosition;
		ASSERT_TRUE(StepUntilState(gate.stateMachine, "Opening"));
		EXPECT_EQ(gate.entity.effect, m_probe.Effect(eTint::GateMoving));
		// One step past the entry, so that the progress has left its start and the height depends
		// on the rise.
		Step({});
		// The height follows the machine's progress through the state: at a progress of 0.25 the
		// gate is 0.9 above its closed position. Closing runs the same way with 1 - progress, so
		// 0.25 there means 2.7 above.
		EXPECT_FLOAT_EQ(gate.entity.position.y, closed.y + gate.stateMachine.GetProgress() * 3.6f);
		ASSERT_TRUE(StepUntilState(gate.stateMachine, "Open"));
		EXPECT_EQ(gate.entity.effect, m_probe.Effect(eTint::GateOpen));
		EXPECT_FLOAT_EQ(gate.entity.position.y, closed.y + 3.6f);
		ASSERT_TRUE(StepUntilState(gate.stateMachine, "Closing"));
		Step({});
		EXPECT_FLOAT_EQ(gate.entity.position.y, closed.y + (1.0f - gate.stateMachine.GetProgress()) * 3.6f);
		ASSERT_TRUE(StepUntilState(gate.stateMachine, "Closed"));
		EXPECT_EQ(gate.entity.effect, m_probe.Effect(eTint::GateClosed));
		// Exact, unlike the checks on the way: a rest left over from closing would add up over the
		// cycles.
		EXPECT_EQ(gate.entity.position.y, closed.y);
		EXPECT_EQ(gate.entity.position.x, closed.x);
	}

	// The level must come back exactly to where it was, cycle after cycle: a drift of its timers
	// would shift every later crossing of a long run.
	TEST_F(LevelObjectsTest, TheMoverAndTheGateRepeatTheirCyclesExactly)
	{
		const cMover& mover = m_probe.Mover();
		const cGate& gate = m_probe.Gate();
		// What has to match for an object to be back where it started: its state, the time spent
		// in it, and its place. A match in state alone would hold for many steps of one stay.
		struct sPhase
		{
			uint16_t moverState;
			float moverTime;
			float moverFraction;
			uint16_t gateState;
			float gateTime;
			float gateHeight;
		};
		const auto read = [&]
		{
			return sPhase{mover.stateMachine.GetCurrentState(), mover.stateMachine.GetTimeInState(),
				mover.travelFraction, gate.stateMachine.GetCurrentState(), gate.stateMachine.GetTimeInState(),
				gate.entity.position.y};
		};
		const float stepSeconds = m_game.GetSimulationStepPeriod();
		// Both lengths are worked out from the records, not measured here, so this test also holds
		// LevelCycles to what the game does. The gate needs its machine's definition too, because
		// the lengths of Opening and Closing come from its timed transitions.
		const uint64_t moverCycle = Testing::MoverCycleSteps(m_probe.Course().movers[0], stepSeconds);
		const uint64_t gateCycle =
			Testing::GateCycleSteps(m_probe.Course().gates[0], *gate.stateMachine.GetDefinition(), stepSeconds);
		const sPhase start = read();
		std::vector<uint64_t> moverReturns;
		std::vector<uint64_t> gateReturns;
		// At least two rounds of each.
		const uint64_t stepCount = 2 * std::max(moverCycle, gateCycle);
		for (uint64_t step = 1; step <= stepCount; ++step)
		{
			Step({});
			const sPhase now = read();
			// Floats are compared with == on purpose: a timer that came back off by the smallest
			// rounding would count as no return, and the list of returns would come out short.
			if (now.moverState == start.moverState && now.moverTime == start.moverTime &&
				now.moverFraction == start.moverFraction)
			{
				moverReturns.push_back(step);
			}
			if (now.gateState == start.gateState && now.gateTime == start.gateTime &&
				now.gateHeight == start.gateHeight)
			{
				gateReturns.push_back(step);
			}
		}
		// The steps on which a cycle should return. With cycles of 300 and 400 steps, stepCount is
		// 800 and the lists are 300, 600 and 400, 800.
		const auto everyRound = [stepCount](const uint64_t i_cycle)
		{
			std::vector<uint64_t> steps;
			for (uint64_t step = i_cycle; step <= stepCount; step += i_cycle)
			{
				steps.push_back(step);
			}
			return steps;
		};
		// Whole lists are compared, so a return that is missing, late or extra fails, not just a
		// wrong first one.
		EXPECT_EQ(moverReturns, everyRound(moverCycle));
		EXPECT_EQ(gateReturns, everyRound(gateCycle));
	}

	// Works on one frozen moment of the closing: after the ten steps the game isn't stepped again,
	// and UpdateClosingGate is called for each case with the gate's progress unchanged. That keeps
	// lowerEdge valid for the whole table.
	TEST_F(LevelObjectsTest, TheClosingGatePushesAsideOnlyAPlayerJustBelowItsLowerEdge)
	{
		cGate& gate = m_probe.Gate();
		ASSERT_TRUE(StepUntilState(gate.stateMachine, "Closing"));
		Step({}, 10);
		ASSERT_EQ(cParvelleProbe::StateName(gate.stateMachine), std::string("Closing"));
		const float gateX = gate.closedPosition.x;
		// The gate's current height less 3.0, the distance from its position down to its lower
		// edge. At a progress of 0.25 this is 2.7 - 3.0, so 0.3 below the closed position.
		const float lowerEdge = gate.closedPosition.y + (1.0f - gate.stateMachine.GetProgress()) * 3.6f - 3.0f;
		// A player is pushed when less than 0.8 from the gate's middle in x and less than 0.5
		// below the edge. It lands 0.81 from the middle on the side it was on, the middle itself
		// counting as right: -0.3 goes to -0.81, 0.0 to +0.81. Being past 0.8, the new place isn't
		// pushed again. At 0.802 to a side, or exactly 0.5 below, nothing moves.
		const struct
		{
			const char* name;
			float dx;
			float belowEdge;
			float expectedX;
		} cases[] = {
			{"left of the middle", -0.3f, 0.2f, gateX - 0.81f},
			{"right of the middle", 0.3f, 0.2f, gateX + 0.81f},
			{"at the middle", 0.0f, 0.2f, gateX + 0.81f},
			{"just inside the zone", 0.79f, 0.45f, gateX + 0.81f},
			{"0.8 or more to the left", -0.802f, 0.2f, gateX - 0.802f},
			{"0.8 or more to the right", 0.802f, 0.2f, gateX + 0.802f},
			{"above the lower edge", 0.0f, -0.1f, gateX},
			{"0.5 below the lower edge", 0.0f, 0.5f, gateX},
			{"further below", 0.1f, 1.0f, gateX + 0.1f},
		};
		cPlayer& player = m_probe.Player();
		for (const auto& test : cases)
		{
			player.entity.position = {gateX + test.dx, lowerEdge - test.belowEdge, 0.0f};
			// Both parts are nonzero so that a push which stopped the player would show; the push
			// may change x alone.
			player.entity.velocity = {1.5f, -2.0f, 0.0f};
			m_probe.UpdateClosingGate();
			EXPECT_FLOAT_EQ(player.entity.position.x, test.expectedX) << test.name;
			EXPECT_FLOAT_EQ(player.entity.position.y, lowerEdge - test.belowEdge) << test.name;
			EXPECT_EQ(player.entity.velocity.x, 1.5f) << test.name;
			EXPECT_EQ(player.entity.velocity.y, -2.0f) << test.name;
		}
	}

	// Works on a copy of the data, because its test rewrites a state machine file, and leaves the
	// start until that is done.
	class LevelObjectsWithRenamedStateTest : public LevelObjectsTest
	{
	protected:
		LevelObjectsWithRenamedStateTest() : LevelObjectsTest(cGameDirectory::eData::Copied)
		{
			m_isInitializeLeftToTest = true;
		}
	};

	// The game finds its states by name to attach their callbacks, while the machine runs on the
	// file's own transitions. A renamed state therefore still comes and goes, but without the
	// game's effects for it.
	TEST_F(LevelObjectsWithRenamedStateTest, AStateMissingFromTheFileIsLoggedAndRunsWithoutCallbacks)
	{
		m_directory.RenameInDataFile("statemachines/crumble.fsmbin", "Shaking", "Shakinq");
		{
			// The capture covers the start alone; the scope ends it before the game is stepped.
			const Testing::cLogCapture capture;
			StartGame();
			size_t missingCount = 0;
			for (const std::string& line : capture.GetLines())
			{
				missingCount += line ==
						"The state machine file data/statemachines/crumble.fsmbin doesn't have a state named "
						"\"Shaking\""
					? 1
					: 0;
			}
			// Looked up once for each of the three platforms.
			EXPECT_EQ(missingCount, 3u);
		}
		cCrumble& crumble = m_probe.Crumble(0);
		DropPlayerAt(crumble.homePosition.x, crumble.homePosition.y + 0.3f);
		ASSERT_TRUE(StepUntilState(crumble.stateMachine, "Shakinq"));
		Step({}, 5);
		// The platform is in the renamed state, yet it keeps the Solid tint and hasn't moved in x
		// after five steps: the tinting and the shaking belong to the callbacks that weren't
		// attached.
		EXPECT_EQ(crumble.entity.effect, m_probe.Effect(eTint::CrumbleSolid));
		EXPECT_EQ(crumble.entity.position.x, crumble.homePosition.x);
		// The states after it still have theirs.
		ParkPlayer();
		ASSERT_TRUE(StepUntilState(crumble.stateMachine, "Fallen"));
		EXPECT_FALSE(crumble.collider->isEnabled);
	}
}

namespace brenvik
{
	namespace
	{
		namespace Format = CourseFormat;

		// Steps of 1/60 s a state machine's time in state takes to reach i_seconds, summed as it sums them.
		int StepsToReach(const float i_seconds)
		{
			// Adds step by step instead of dividing, because rounding can make the sum fall just
			// short and need one more step: 0.5 s is 30 steps on paper only. At least one step is
			// counted, even for a time of 0.
			float time = 0.0f;
			int steps = 0;
			do
			{
				time += 1.0f / 60.0f;
				++steps;
			} while (!(time >= i_seconds));
			return steps;
		}

		// The steps at which an instance entered each state, in order.
		struct sEntry
		{
			std::string state;
			int step;
		};

		// Retimes the course in a copy of the data, then notes the step of each state change, so
		// that stays can be measured in steps and compared with the course's times.
		class CourseTimingTest : public LevelObjectsTest
		{
		protected:
			CourseTimingTest() : LevelObjectsTest(cGameDirectory::eData::Copied) { m_isInitializeLeftToTest = true; }

			// The course of the data with its first mover and gate timed as given.
			void RetimeCourse(const Format::sMoverRecord& i_mover, const Format::sGateRecord& i_gate) const
			{
				const std::string path = "courses/rooftops.coursebin";
				const std::string text = m_directory.ReadFile("data/" + path);
				std::vector<uint8_t> bytes(text.begin(), text.end());
				// Just the times and the speed are taken from i_mover; its ends and the rest stay
				// as the course has them, so callers can leave those fields zero. The gate's
				// record below is treated alike.
				bytes = Testing::WithFirstRecord<Format::sMoverRecord>(bytes, Testing::eCourseTable::Movers,
					[&i_mover](Format::sMoverRecord& io_mover)
					{
						io_mover.speed = i_mover.speed;
						io_mover.wait = i_mover.wait;
						io_mover.delay = i_mover.delay;
					});
				bytes = Testing::WithFirstRecord<Format::sGateRecord>(bytes, Testing::eCourseTable::Gates,
					[&i_gate](Format::sGateRecord& io_gate)
					{
						io_gate.rise = i_gate.rise;
						io_gate.shut = i_gate.shut;
						io_gate.open = i_gate.open;
						io_gate.delay = i_gate.delay;
					});
				// Both changes go into the same bytes and are written once. This has to happen
				// before the game is initialized, or it would run on the old times.
				m_directory.WriteDataFile(path, std::string(bytes.begin(), bytes.end()));
			}

			static void Note(const cStateMachine& i_machine, const int i_step, std::vector<sEntry>& io_entries)
			{
				const std::string state = cParvelleProbe::StateName(i_machine);
				// An entry is added when the state differs from the last one noted, so a long stay
				// makes one entry and a later return to the same state makes another.
				if (io_entries.empty() || io_entries.back().state != state)
				{
					io_entries.push_back({state, i_step});
				}
			}

			// How long the i_nth (0-based) stay in i_state lasted, in steps; -1 when there was none.
			static int Stay(const std::vector<sEntry>& i_entries, const std::string& i_state, const int i_nth)
			{
				int seen = 0;
				// Stops before the last entry, whose stay has not ended and has no length yet.
				// With WaitLeft at 0, MovingRight at 90 and WaitRight at 200, the first WaitLeft
				// lasted 90 and WaitRight gives -1.
				for (size_t i = 0; i + 1 < i_entries.size(); ++i)
				{
					// The count goes up on entries of i_state alone, since && skips the right side
					// for the others.
					if (i_entries[i].state == i_state && seen++ == i_nth)
					{
						return i_entries[i + 1].step - i_entries[i].step;
					}
				}
				return -1;
			}
		};
	}

	TEST_F(CourseTimingTest, AMoversAndAGatesTimesAndSpeedAreTheCoursesAndTheDelayHoldsOnlyTheFirstWait)
	{
		Format::sMoverRecord mover{};
		mover.speed = 4.5f;
		mover.wait = 0.5f;
		mover.delay = 1.0f;
		Format::sGateRecord gate{};
		gate.rise = 2.0f;
		gate.shut = 1.0f;
		gate.open = 0.75f;
		gate.delay = 0.25f;
		RetimeCourse(mover, gate);
		InitializeGame();
		std::vector<sEntry> moverStates;
		std::vector<sEntry> gateStates;
		float fastestStep = 0.0f;
		float highestGate = -1.0e9f;
		// A key first: the world runs from a run's first key.
		for (int step = 0; step <= 60 * 12; ++step)
		{
			if (step == 0)
			{
				Step({Application::Keyboard::eKey::Right});
			}
			else
			{
				Step({});
			}
			Note(m_probe.Mover().stateMachine, step, moverStates);
			Note(m_probe.Gate().stateMachine, step, gateStates);
			const Math::sVec3 moved = m_probe.Mover().stepDisplacement;
			// The length of the whole displacement, so it holds for a mover travelling in a
			// slanting line too. The maximum is taken because waiting steps are 0 and the one
			// reaching an end may be shorter; at a speed of 4.5 a full step is 0.075.
			fastestStep = std::fmax(fastestStep, std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z));
			highestGate = std::fmax(highestGate, m_probe.Gate().entity.position.y);
		}
		// Later stays are the course's times exactly; the first stay at the start is longer by the delay (within
		// the step the first update enters it in).
		EXPECT_EQ(Stay(moverStates, "WaitRight", 0), StepsToReach(mover.wait));
		EXPECT_EQ(Stay(moverStates, "WaitLeft", 1), StepsToReach(mover.wait));
		// The first stay less the plain wait leaves the delay: 1.0 s is 60 steps, give or take
		// 1.5. The second stay, checked above, must not contain it.
		EXPECT_NEAR(Stay(moverStates, "WaitLeft", 0) - StepsToReach(mover.wait), mover.delay * 60.0f, 1.5f);
		EXPECT_NEAR(fastestStep, mover.speed / 60.0f, 1e-5f);
		EXPECT_EQ(Stay(gateStates, "Open", 0), StepsToReach(gate.open));
		EXPECT_EQ(Stay(gateStates, "Closed", 1), StepsToReach(gate.shut));
		EXPECT_NEAR(Stay(gateStates, "Closed", 0) - StepsToReach(gate.shut), gate.delay * 60.0f, 1.5f);
		EXPECT_FLOAT_EQ(highestGate, m_probe.Course().gates[0].closed.y + gate.rise);
	}
}

namespace brenvik
{
	namespace
	{
		// Rooftops with its gate opened by a trigger box on the roof before it instead of its own rhythm.
		class TriggeredGateTest : public LevelObjectsTest
		{
		protected:
			TriggeredGateTest() : LevelObjectsTest(cGameDirectory::eData::Copied) { m_isInitializeLeftToTest = true; }

			void SetUp() override
			{
				// Leaves the game uninitialized, as the constructor asked; the course below has to
				// be written first.
				LevelObjectsTest::SetUp();
				const std::string source = Testing::ReadWholeTextFile(BRENVIK_ASSET_SOURCE_DIR "/courses/rooftops.lua");
				const std::string rhythm = "{ closed = { 56.7, 3.0 }, shut = 2.0, open = 2.5 }";
				const size_t at = source.find(rhythm);
				// The gate's line must stand in rooftops.lua exactly as spelled above. Whoever
				// retimes that gate or reformats the line has to change this text as well.
				ASSERT_NE(at, std::string::npos);
				const std::string text = std::string(source).replace(at, rhythm.size(),
					"{ closed = { 56.7, 3.0 }, open = 1.0, trigger = { center = { 53.0, 1.0 }, halfExtents = { 0.5, "
					"1.0 } } }");
				Assets::SetAssetSourceFolder(BRENVIK_ASSET_SOURCE_DIR);
				Application::DeterministicRun::SetGameName("parvelle");
				std::string error;
				const Assets::cLuaTable table = Assets::cLuaTable::LoadText(text, "rooftops.lua", error);
				Assets::cByteWriter bytes;
				// An invalid table skips the build, and error then holds the loader's message
				// instead of the builder's.
				const bool isBuilt =
					table.IsValid() && Assets::BuildLoadedSource(*Assets::FindBuilder("course"), table, bytes, error);
				// Both settings are put back before the ASSERT below, which returns on a failed
				// build and would otherwise leave them changed for later tests.
				Assets::SetAssetSourceFolder("");
				Application::DeterministicRun::SetGameName("brenvik");
				ASSERT_TRUE(isBuilt) << error;
				m_directory.WriteDataFile("courses/rooftops.coursebin",
					std::string(reinterpret_cast<const char*>(bytes.GetBytes().data()), bytes.GetSize()));
				// No run is underway yet, unlike after StartGame; the test's first key starts it.
				InitializeGame();
			}

			void TouchTrigger() const
			{
				// Hands the player a contact with the trigger directly, so the test needn't run
				// the player there and knows exactly on which step the touch came.
				sContact contact;
				contact.other = m_probe.Gate().triggerCollider;
				m_probe.ContactPlayer(contact, false);
			}
		};
	}

	TEST_F(TriggeredGateTest, AGateWithATriggerStaysShutUntilTouchedThenOpensForItsTimeAndWaitsForTheNextTouch)
	{
		const cStateMachine& gate = m_probe.Gate().stateMachine;
		ASSERT_NE(m_probe.Gate().triggerCollider, nullptr);
		EXPECT_STREQ(Collision::GetLayerName(m_probe.Gate().triggerCollider->description.layer), "trigger");
		// Far longer than any rhythm of its own: untouched it never opens.
		Step({Application::Keyboard::eKey::Right});
		Step({}, 60 * 10);
		EXPECT_EQ(cParvelleProbe::StateName(gate), std::string("Closed"));
		TouchTrigger();
		// The touch is acted on by the next step.
		Step({});
		EXPECT_EQ(cParvelleProbe::StateName(gate), std::string("Opening"));
		ASSERT_TRUE(StepUntilState(gate, "Open"));
		int openSteps = 0;
		for (; cParvelleProbe::StateName(gate) == std::string("Open") && openSteps < StateStepLimit; ++openSteps)
		{
			// Counts from the step on which Open was first seen to the step that leaves it, the
			// same span StepsToReach gives for the 1.0 s set in SetUp. The limit keeps a gate that
			// never closes from hanging the test.
			Step({});
		}
		EXPECT_EQ(openSteps, StepsToReach(1.0f));
		ASSERT_TRUE(StepUntilState(gate, "Closed"));
		// One touch is good for one opening: ten more seconds without another must leave the gate
		// shut.
		Step({}, 60 * 10);
		EXPECT_EQ(cParvelleProbe::StateName(gate), std::string("Closed"));
	}
}
