// What every course in data/courses promises a player, checked from its data and its reference
// run: the run reaches the goal through the checkpoints in order; a kill zone lies under the run
// wherever no piece does; every piece the run stands on is in the camera's view when it first
// does; and from every checkpoint the rest of the run still reaches the goal once the world's
// rhythms are back at the phase the run met them in.
#include "GameFixture.h"
#include "LevelCycles.h"
#include "ReplayKeys.h"

#include <Application/DeterministicRun.h>
#include <Application/KeyNames.h>
#include <Collision/cCollider.h>
#include <Course/CourseFile.h>
#include <Math/sMatrix4.h>
#include <Support/cScratchDirectory.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Testing::cParvelleProbe;
		using Testing::GameFixture;

		// Half a step's travel at run speed: close enough to stand where the run stood.
		constexpr float StandingTolerance = 0.05f;
		// Each timed state of a round ends on a step, so the rounds' steps are not quite their seconds and a
		// course's rhythms come back to their phases only near enough: within a tenth of a second.
		constexpr float PhaseTolerance = 0.1f;
		// Long enough for any rhythms a course would have to come back to one phase.
		constexpr int LongestPhaseWait = 60 * 60 * 20;

		std::vector<std::string> CourseNames()
		{
			std::vector<std::string> names;
			const std::filesystem::path folder = std::filesystem::path(BRENVIK_DATA_PARENT) / "data" / "courses";
			for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
			{
				if (entry.path().extension() == ".coursebin")
				{
					names.push_back(entry.path().stem().string());
				}
			}
			std::sort(names.begin(), names.end());
			return names;
		}

		struct sBox
		{
			float left;
			float right;
			float bottom;
			float top;
		};

		sBox BoxOf(const cEntity& i_entity, const cCollider& i_collider)
		{
			const Math::sVec3 center = i_entity.position + i_collider.description.center;
			const Math::sVec3& half = i_collider.description.halfExtents;
			return {center.x - half.x, center.x + half.x, center.y - half.y, center.y + half.y};
		}

		// The player's box and its ground probe as the game has them: its collider's half sizes, the probe's
		// outermost side ray, and how far below the feet the probe reaches from the body's centre.
		struct sPlayerShape
		{
			float halfWidth;
			float halfHeight;
			float probeSideOffset;
			float probeReachBelowFeet;
		};

		sPlayerShape ShapeOf(const cPlayer& i_player)
		{
			const Math::sVec3& half = i_player.collider->description.halfExtents;
			float side = 0.0f;
			for (const float offset : cPlayer::ProbeOffsets)
			{
				side = std::max(side, std::fabs(offset));
			}
			return {half.x, half.y, side, cPlayer::ProbeLength - half.y};
		}

		// Whether the ground probe would find i_box's top under a player of i_shape at i_position.
		bool IsStandingOn(const sPlayerShape& i_shape, const Math::sVec3& i_position, const sBox& i_box)
		{
			const float feet = i_position.y - i_shape.halfHeight;
			const bool isOver = i_position.x + i_shape.probeSideOffset >= i_box.left &&
				i_position.x - i_shape.probeSideOffset <= i_box.right;
			return isOver && feet >= i_box.top - 0.01f && feet <= i_box.top + i_shape.probeReachBelowFeet;
		}

		// One rhythm's place in its round, in seconds from the start of its first state, and the round's length.
		struct sRhythm
		{
			float place;
			float round;
		};

		// i_durations are the round's states' in their order, i_states their names.
		sRhythm RhythmOf(const cStateMachine& i_machine, const float i_timeInState, const char* const (&i_states)[4],
			const float (&i_durations)[4])
		{
			const char* const name = cParvelleProbe::StateName(i_machine);
			float before = 0.0f;
			float round = 0.0f;
			bool isPast = false;
			for (size_t i = 0; i < 4; ++i)
			{
				isPast = isPast || std::strcmp(name, i_states[i]) == 0;
				before += isPast ? 0.0f : i_durations[i];
				round += i_durations[i];
			}
			return {std::fmod(before + i_timeInState + round, round), round};
		}

		// The world's rhythms: every mover and every gate that cycles on its own. A triggered gate and a
		// crumble follow the player, and the rest of the run's keys bring the player back to them.
		std::vector<sRhythm> RhythmsOf(const cParvelleProbe& i_probe)
		{
			static constexpr const char* MoverStates[4] = {"WaitLeft", "MovingRight", "WaitRight", "MovingLeft"};
			static constexpr const char* GateStates[4] = {"Closed", "Opening", "Open", "Closing"};
			std::vector<sRhythm> rhythms;
			for (size_t i = 0; i < i_probe.Course().movers.size(); ++i)
			{
				const cMover& mover = i_probe.Mover(i);
				const Math::sVec3 travel = mover.rightEnd - mover.leftEnd;
				const float crossing =
					std::sqrt(travel.x * travel.x + travel.y * travel.y + travel.z * travel.z) / mover.speed;
				// The first wait holds the delay too.
				const float time = mover.stateMachine.GetTimeInState() - (mover.hasCrossed ? 0.0f : mover.delay);
				rhythms.push_back(
					RhythmOf(mover.stateMachine, time, MoverStates, {mover.wait, crossing, mover.wait, crossing}));
			}
			for (size_t i = 0; i < i_probe.Course().gates.size(); ++i)
			{
				const cGate& gate = i_probe.Gate(i);
				if (gate.triggerCollider == nullptr)
				{
					const float time = gate.stateMachine.GetTimeInState() - (gate.hasOpened ? 0.0f : gate.delay);
					rhythms.push_back(RhythmOf(gate.stateMachine, time, GateStates,
						{gate.shut, Testing::TimedStateSeconds(*gate.stateMachine.GetDefinition(), "Opening"),
							gate.open, Testing::TimedStateSeconds(*gate.stateMachine.GetDefinition(), "Closing")}));
				}
			}
			return rhythms;
		}

		// The largest difference between the rhythms' places now and then, each taken round its round.
		float PhaseDifference(const std::vector<sRhythm>& i_now, const std::vector<sRhythm>& i_then)
		{
			float largest = 0.0f;
			for (size_t i = 0; i < i_now.size(); ++i)
			{
				const float difference = std::fabs(i_now[i].place - i_then[i].place);
				largest = std::max(largest, std::min(difference, i_now[i].round - difference));
			}
			return largest;
		}

		// Exactly i_keys down.
		void HoldOnly(const std::vector<Application::Keyboard::eKey>& i_keys)
		{
			for (size_t key = 0; key < Application::Keyboard::KeyCount; ++key)
			{
				const auto down = static_cast<Application::Keyboard::eKey>(key);
				Application::Keyboard::SetKeyDown(down, std::find(i_keys.begin(), i_keys.end(), down) != i_keys.end());
			}
		}

		// What the reference run was doing after one step.
		struct sStep
		{
			Math::sVec3 position;
			bool isGrounded;
			bool isOnMover;
			std::vector<sRhythm> rhythms;
		};

		// The reference run, step by step, and where it reached each checkpoint and the goal.
		struct sRun
		{
			// steps[0] is the world before the first step.
			std::vector<sStep> steps;
			// The step each checkpoint was first reached at (0 for the start's and for one never reached).
			std::vector<uint64_t> checkpointSteps;
			uint64_t goalStep = 0;
			uint32_t fallsBeforeTheGoal = 0;
		};

		class CourseChecksTest : public GameFixture, public ::testing::WithParamInterface<std::string>
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				m_replay = ReferenceReplay(GetParam());
				ASSERT_FALSE(m_replay.empty());
				m_game.UseCourse(GetParam().c_str());
				InitializeToPlay(m_game, m_replay);
			}

			// A test stopped between the two leaves no replay behind for the next.
			void TearDown() override
			{
				Application::DeterministicRun::Reset();
				GameFixture::TearDown();
			}

			// The text of the replay the course names, as its file holds it; empty (and a failed test) if unread.
			static std::string ReferenceReplay(const std::string& i_course)
			{
				const std::string data = std::string(BRENVIK_DATA_PARENT) + "/data/";
				sCourse course;
				if (!CourseFile::Load((data + "courses/" + i_course + ".coursebin").c_str(), course))
				{
					ADD_FAILURE() << i_course;
					return {};
				}
				const std::string path = data + std::string(course.Text(course.header->replay));
				std::string text = Testing::ReadWholeTextFile(path);
				EXPECT_FALSE(text.empty()) << path;
				return text;
			}

			// Initialize as the program does for a replay: with the replay's header pins (its world, its
			// assist, its keys) read first, since the game takes them at start-up.
			static void InitializeToPlay(cParvelle& io_game, const std::string& i_replay)
			{
				std::string problem;
				ASSERT_TRUE(Application::DeterministicRun::ParseReplay(i_replay, "reference.replay", problem))
					<< problem;
				ASSERT_EQ(io_game.Initialize(), Outcomes::Success);
			}

			// Plays i_text on i_game from where it stands, recording what each step did.
			static sRun Record(
				cParvelle& io_game, const std::string& i_text, const std::function<void(uint64_t)>& i_afterStep = {})
			{
				const cParvelleProbe probe(io_game);
				sRun run;
				run.checkpointSteps.assign(probe.Course().checkpoints.size(), 0);
				run.steps.push_back(StepOf(probe));
				PlayReplay(io_game, i_text,
					[&](const uint64_t i_step)
					{
						run.steps.push_back(StepOf(probe));
						for (size_t i = 1; i < run.checkpointSteps.size(); ++i)
						{
							if (run.checkpointSteps[i] == 0 && probe.Checkpoint(i).isReached && run.goalStep == 0)
							{
								run.checkpointSteps[i] = i_step;
							}
						}
						if (run.goalStep == 0)
						{
							run.fallsBeforeTheGoal = probe.FallCount();
							run.goalStep = probe.GoalCount() > 0 ? i_step : 0;
						}
						if (i_afterStep)
						{
							i_afterStep(i_step);
						}
					});
				return run;
			}

			static sStep StepOf(const cParvelleProbe& i_probe)
			{
				const cPlayer& player = i_probe.Player();
				return {player.entity.position, std::strcmp(i_probe.PlayerStateName(), "Grounded") == 0,
					player.mover != nullptr, RhythmsOf(i_probe)};
			}

			// Every box the player can stand on as it is now: the pieces, the crumbles, the movers.
			std::vector<sBox> StandingBoxes() const
			{
				std::vector<sBox> boxes = PieceBoxes();
				for (size_t i = 0; i < m_probe.Course().crumbles.size(); ++i)
				{
					boxes.push_back(BoxOf(m_probe.Crumble(i).entity, *m_probe.Crumble(i).collider));
				}
				for (size_t i = 0; i < m_probe.Course().movers.size(); ++i)
				{
					boxes.push_back(BoxOf(m_probe.Mover(i).entity, *m_probe.Mover(i).collider));
				}
				return boxes;
			}

			std::vector<sBox> PieceBoxes() const
			{
				std::vector<sBox> boxes;
				for (size_t i = 0; i < m_probe.Course().pieces.size(); ++i)
				{
					boxes.push_back(BoxOf(m_probe.Piece(i).entity, *m_probe.Piece(i).collider));
				}
				return boxes;
			}

			// Whether the world point i_point is inside the camera's view as the camera stands now.
			bool IsInView(const Math::sVec3& i_point) const
			{
				const sCamera& camera = m_probe.Camera();
				const Math::sMatrix4 view =
					Math::InvertRigidTransform(Math::MakeRigidTransform(camera.orientation, camera.position));
				const float* m = view.elements;
				const float x = m[0] * i_point.x + m[4] * i_point.y + m[8] * i_point.z + m[12];
				const float y = m[1] * i_point.x + m[5] * i_point.y + m[9] * i_point.z + m[13];
				const float depth = -(m[2] * i_point.x + m[6] * i_point.y + m[10] * i_point.z + m[14]);
				const float aspect = camera.aspectRatio > 0.0f ? camera.aspectRatio : 16.0f / 9.0f;
				const float halfHeight = std::tan(camera.verticalFieldOfView * 0.5f) * depth;
				return depth > camera.nearPlaneDistance && std::fabs(y) <= halfHeight &&
					std::fabs(x) <= halfHeight * aspect;
			}

			std::string m_replay;
		};
	}

	TEST_P(CourseChecksTest, TheReferenceRunReachesTheGoalThroughEveryCheckpointInOrderWithNoFall)
	{
		const sRun run = Record(m_game, m_replay);
		ASSERT_GT(run.goalStep, 0u) << "the reference run never reached the goal";
		EXPECT_EQ(run.fallsBeforeTheGoal, 0u);
		uint64_t previous = 0;
		for (size_t i = 1; i < run.checkpointSteps.size(); ++i)
		{
			EXPECT_GT(run.checkpointSteps[i], previous)
				<< "checkpoint " << i << " was not reached after the one before";
			previous = std::max(previous, run.checkpointSteps[i]);
		}
		EXPECT_LT(previous, run.goalStep) << "a checkpoint came after the goal";
	}

	TEST_P(CourseChecksTest, AKillZoneLiesUnderTheRunWhereverNoPieceDoes)
	{
		const std::vector<sBox> pieces = PieceBoxes();
		std::vector<sBox> killzones;
		for (size_t i = 0; i < m_probe.Course().killzones.size(); ++i)
		{
			killzones.push_back(BoxOf(m_probe.Killzone(i).entity, *m_probe.Killzone(i).collider));
		}
		const sPlayerShape shape = ShapeOf(m_probe.Player());
		const auto isUnder = [&shape](const sBox& i_box, const Math::sVec3& i_position)
		{
			return i_position.x + shape.halfWidth > i_box.left && i_position.x - shape.halfWidth < i_box.right &&
				i_box.top <= i_position.y - shape.halfHeight + shape.probeReachBelowFeet;
		};
		const sRun run = Record(m_game, m_replay);
		ASSERT_GT(run.goalStep, 0u);
		// Where the run went over nothing at all: the first step of each such stretch.
		std::string bottomless;
		bool wasOverNothing = false;
		for (uint64_t step = 1; step <= run.goalStep; ++step)
		{
			const Math::sVec3& position = run.steps[step].position;
			const auto isUnderThePlayer = [&](const sBox& i_box)
			{
				return isUnder(i_box, position);
			};
			const bool isOverNothing = std::none_of(pieces.begin(), pieces.end(), isUnderThePlayer) &&
				std::none_of(killzones.begin(), killzones.end(), isUnderThePlayer);
			if (isOverNothing && !wasOverNothing)
			{
				bottomless += " step " + std::to_string(step) + " (x " + std::to_string(position.x) + ")";
			}
			wasOverNothing = isOverNothing;
		}
		EXPECT_EQ(bottomless, "") << "no piece and no kill zone under the run from";
	}

	TEST_P(CourseChecksTest, EveryPieceTheRunStandsOnIsInTheCamerasViewWhenItFirstDoes)
	{
		std::vector<bool> wasTouched;
		size_t touchedCount = 0;
		const sPlayerShape shape = ShapeOf(m_probe.Player());
		const sRun run = Record(m_game, m_replay,
			[&](const uint64_t i_step)
			{
				const cPlayer& player = m_probe.Player();
				if (m_probe.GoalCount() > 0 || std::strcmp(m_probe.PlayerStateName(), "Grounded") != 0)
				{
					return;
				}
				const std::vector<sBox> boxes = StandingBoxes();
				wasTouched.resize(boxes.size(), false);
				for (size_t i = 0; i < boxes.size(); ++i)
				{
					if (wasTouched[i] || !IsStandingOn(shape, player.entity.position, boxes[i]))
					{
						continue;
					}
					wasTouched[i] = true;
					++touchedCount;
					const float x = std::clamp(player.entity.position.x, boxes[i].left, boxes[i].right);
					EXPECT_TRUE(IsInView({x, boxes[i].top, 0.0f}))
						<< "standing box " << i << " at step " << i_step << ", x " << x << ", top " << boxes[i].top;
				}
			});
		ASSERT_GT(run.goalStep, 0u);
		EXPECT_GT(touchedCount, 1u);
	}

	TEST_P(CourseChecksTest, FromEveryCheckpointTheRestOfTheRunStillReachesTheGoal)
	{
		using Application::Keyboard::eKey;
		const Testing::sReplayKeys keys = Testing::ParseReplayKeys(m_replay);
		const sRun reference = Record(m_game, m_replay);
		ASSERT_GT(reference.goalStep, 0u);
		m_game.CleanUp();
		for (size_t checkpoint = 1; checkpoint < reference.checkpointSteps.size(); ++checkpoint)
		{
			SCOPED_TRACE("checkpoint " + std::to_string(checkpoint));
			const uint64_t reached = reference.checkpointSteps[checkpoint];
			// The rest begins at the first step after the checkpoint where the run stands on a fixed piece.
			uint64_t from = reached;
			while (from < reference.goalStep && (!reference.steps[from].isGrounded || reference.steps[from].isOnMover))
			{
				++from;
			}
			ASSERT_LT(from, reference.goalStep);
			const sStep& then = reference.steps[from];

			// A new program run: the keys of the last one let go.
			Application::Keyboard::Reset();
			cParvelle game;
			// A failed check below ends the round at once; the game is cleaned up all the same.
			const std::unique_ptr<cParvelle, void (*)(cParvelle*)> cleanUp(
				&game, [](cParvelle* const io_game) { io_game->CleanUp(); });
			const cParvelleProbe probe(game);
			game.UseCourse(GetParam().c_str());
			Testing::sReplayKeys untilReached = keys;
			untilReached.keysFrom.erase(untilReached.keysFrom.upper_bound(reached), untilReached.keysFrom.end());
			untilReached.endStep = reached;
			const std::string untilReachedText = Testing::FormatReplayKeys(untilReached);
			InitializeToPlay(game, untilReachedText);
			if (HasFatalFailure())
			{
				return;
			}
			ASSERT_TRUE(PlayReplay(game, untilReachedText));
			ASSERT_TRUE(probe.Checkpoint(checkpoint).isReached);
			// A fall back to the checkpoint; then to where the run stood, to wait there for the world's phase.
			probe.Player().stateMachine.SetTrigger(probe.FellOutIndex());
			const auto step = [&](const std::vector<eKey>& i_keys)
			{
				HoldOnly(i_keys);
				game.ApplyInputAfterSteps();
				game.StepSimulation(StepSeconds);
			};
			const auto isGrounded = [&]
			{
				return std::strcmp(probe.PlayerStateName(), "Grounded") == 0;
			};
			int stepCount = 0;
			for (step({}); !isGrounded() && stepCount < 600; ++stepCount)
			{
				step({});
			}
			const float side = then.position.x > probe.Player().entity.position.x ? 1.0f : -1.0f;
			for (; (then.position.x - probe.Player().entity.position.x) * side > StandingTolerance && stepCount < 1200;
				 ++stepCount)
			{
				step({side > 0.0f ? eKey::Right : eKey::Left});
			}
			for (step({}); !(isGrounded() && PhaseDifference(RhythmsOf(probe), then.rhythms) <= PhaseTolerance) &&
				 stepCount < LongestPhaseWait;
				 ++stepCount)
			{
				step({});
			}
			ASSERT_LT(stepCount, LongestPhaseWait) << "the world never came back to the phase of step " << from;
			EXPECT_NEAR(probe.Player().entity.position.x, then.position.x, 0.1f);
			// The rest of the run's keys as they were held from that step on; a jump key already held is no press.
			std::string held = std::prev(keys.keysFrom.upper_bound(from))->second;
			if (const size_t space = held.find(" Space"); space != std::string::npos)
			{
				held.erase(space, std::strlen(" Space"));
			}
			std::vector<eKey> heldKeys;
			std::istringstream names(held);
			for (std::string name; names >> name;)
			{
				ASSERT_TRUE(Application::Keyboard::FindKey(name, heldKeys.emplace_back())) << name;
			}
			HoldOnly(heldKeys);
			game.ApplyInputAfterSteps();
			Testing::sReplayKeys rest{keys.header, {{1, held}}, reference.goalStep - from + 1};
			for (auto line = keys.keysFrom.upper_bound(from); line != keys.keysFrom.upper_bound(reference.goalStep);
				 ++line)
			{
				rest.keysFrom[line->first - from] = line->second;
			}
			const uint32_t fallsBefore = probe.FallCount();
			bool hasFallen = false;
			ASSERT_TRUE(PlayReplay(game, Testing::FormatReplayKeys(rest),
				[&](uint64_t)
				{ hasFallen = hasFallen || (probe.GoalCount() == 0 && probe.FallCount() != fallsBefore); }));
			EXPECT_EQ(probe.GoalCount(), 1u);
			EXPECT_FALSE(hasFallen);
		}
	}

	INSTANTIATE_TEST_SUITE_P(Courses, CourseChecksTest, ::testing::ValuesIn(CourseNames()),
		[](const ::testing::TestParamInfo<std::string>& i_info)
		{
			std::string name = i_info.param;
			std::replace(name.begin(), name.end(), '-', '_');
			return name;
		});
}
