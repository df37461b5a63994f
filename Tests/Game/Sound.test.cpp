// What the game asks to hear: nothing before the player's first key, then one effect for each
// event of a run, named by the game's own table, taken from the queue the mixer reads; the
// world's sounds placed where the camera sees them, and stopped when a restart puts the world back.
#include "GameFixture.h"
#include "SoundTaps.h"

#include <Collision/cCollider.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Keyboard::eKey;

		bool IsWorldSound(const eSound i_sound)
		{
			return i_sound == eSound::MoverStarting || i_sound == eSound::GateMoving;
		}

		class GameSoundTest : public Testing::GameFixture
		{
		protected:
			void SetUp() override
			{
				GameFixture::SetUp();
				if (!HasFatalFailure())
				{
					InitializeGame();
				}
				Audio::AcceptRequestsForTesting(true);
			}

			// The player's own sounds since the last call: the mover and the gate keep their own time.
			std::vector<eSound> PlayerSounds() const
			{
				std::vector<eSound> sounds = Testing::TakeRequestedSounds(m_probe);
				std::erase_if(sounds, IsWorldSound);
				return sounds;
			}

			void Touch(cCollider* const i_collider) const
			{
				sContact contact;
				contact.other = i_collider;
				contact.normal = {0.0f, 1.0f, 0.0f};
				m_probe.ContactPlayer(contact, true);
			}

			void StepUntilPlayerIn(const char* const i_state, const int i_limit = 240)
			{
				for (int i = 0; i < i_limit && std::strcmp(m_probe.PlayerStateName(), i_state) != 0; ++i)
				{
					Step({});
				}
				ASSERT_STREQ(m_probe.PlayerStateName(), i_state);
			}
		};

		bool Contains(const std::vector<eSound>& i_sounds, const eSound i_sound)
		{
			return std::find(i_sounds.begin(), i_sounds.end(), i_sound) != i_sounds.end();
		}
	}

	TEST_F(GameSoundTest, NothingPlaysBeforeTheFirstKeyThenTheWorldAsksToBeHeardToo)
	{
		// Ten seconds: the mover and the gate go through their cycles, the player lands at the start.
		Step({}, 600);
		EXPECT_TRUE(Testing::TakeRequestedSounds(m_probe).empty());
		Step({eKey::Space});
		Step({}, 600);
		const std::vector<eSound> sounds = Testing::TakeRequestedSounds(m_probe);
		ASSERT_FALSE(sounds.empty());
		EXPECT_EQ(sounds.front(), eSound::Jump);
		EXPECT_TRUE(Contains(sounds, eSound::Land));
		EXPECT_TRUE(Contains(sounds, eSound::MoverStarting));
		EXPECT_TRUE(Contains(sounds, eSound::GateMoving));
	}

	TEST_F(GameSoundTest, FromTheStartTheMoverAndTheGateAreOutOfEarshotNearThemTheyAreHeardOnTheirSide)
	{
		// Sixteen seconds standing at the start after the first key: the world goes through its cycles.
		Step({eKey::Space});
		Step({}, 16 * 60);
		size_t worldSoundCount = 0;
		for (const Testing::sRequestedSound& request : Testing::TakeRequests(m_probe))
		{
			if (IsWorldSound(request.sound))
			{
				++worldSoundCount;
				EXPECT_EQ(request.placement.gain, 0.0f) << "sound " << static_cast<int>(request.sound);
			}
		}
		EXPECT_GT(worldSoundCount, 0u) << "the mover and the gate should have gone through their cycles";
		RecordProperty("worldSoundsFromTheStart", static_cast<int>(worldSoundCount));

		// The camera over the middle of the mover's travel, held there each step: the mover's sounds
		// are in view, the gate's off to the right, near enough to be heard faintly.
		const cMover& mover = m_probe.Mover();
		const Math::sVec3 middle = (mover.leftEnd + mover.rightEnd) * 0.5f;
		const Math::sVec3 overTheMover{middle.x, middle.y + 2.9f, m_probe.Camera().position.z};
		std::vector<Testing::sRequestedSound> heard;
		for (int step = 0; step < 16 * 60; ++step)
		{
			m_probe.Camera().position = overTheMover;
			Step({});
			for (const Testing::sRequestedSound& request : Testing::TakeRequests(m_probe))
			{
				heard.push_back(request);
			}
		}
		bool isMoverHeard = false;
		bool isGateHeard = false;
		for (const Testing::sRequestedSound& request : heard)
		{
			if (request.sound == eSound::MoverStarting)
			{
				isMoverHeard = true;
				EXPECT_EQ(request.placement.gain, 1.0f);
				EXPECT_GT(request.placement.pan, -1.0f);
				EXPECT_LT(request.placement.pan, 1.0f);
			}
			if (request.sound == eSound::GateMoving)
			{
				isGateHeard = true;
				EXPECT_GT(request.placement.gain, 0.0f);
				EXPECT_LT(request.placement.gain, 1.0f);
				EXPECT_EQ(request.placement.pan, 1.0f);
			}
		}
		EXPECT_TRUE(isMoverHeard);
		EXPECT_TRUE(isGateHeard);
	}

	TEST_F(GameSoundTest, EachEventOfARunPlaysItsEffectOnce)
	{
		ASSERT_TRUE(StepUntilGrounded());
		Step({eKey::Space});
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Jump});
		StepUntilPlayerIn("Grounded");
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Land});
		// Walking between Grounded and LeftEdge is no landing.
		Step({eKey::Right}, 60);
		EXPECT_TRUE(PlayerSounds().empty());

		Touch(m_probe.Checkpoint(1).collider);
		Touch(m_probe.Checkpoint(1).collider);
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Checkpoint});
		Touch(m_probe.Killzone().collider);
		Step({});
		EXPECT_EQ(PlayerSounds(), (std::vector<eSound>{eSound::Fall, eSound::Respawn}));
		// The respawn drops the player a little onto the roof: that landing is heard too.
		StepUntilGrounded();
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Land});
		Step({eKey::R});
		Step({});
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Respawn});

		// The first goal of the session is a new best; a slower one is only the goal.
		for (const auto& [time, sound] : {std::pair{10.0f, eSound::NewBest}, std::pair{20.0f, eSound::Goal}})
		{
			StepUntilGrounded();
			PlayerSounds();
			m_probe.TimeRun(time);
			Touch(m_probe.Goal().collider);
			m_probe.HandleGoal();
			EXPECT_EQ(PlayerSounds(), std::vector<eSound>{sound});
			Step({});
			EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::Respawn});
		}
	}

	TEST_F(GameSoundTest, AJumpOffAWallIsAWallJumpAndACrumbleShakesThenFalls)
	{
		Step({eKey::Right});
		m_probe.Player().entity.position = {61.2f, 8.0f, 0.0f};
		m_probe.Player().entity.velocity = {};
		Step({eKey::Right}, 30);
		ASSERT_STREQ(m_probe.PlayerStateName(), "WallSlide");
		PlayerSounds();
		Step({eKey::Right, eKey::Space});
		EXPECT_EQ(PlayerSounds(), std::vector<eSound>{eSound::WallJump});

		cCrumble& crumble = m_probe.Crumble(0);
		crumble.stateMachine.SetTrigger(m_probe.PlayerLandedIndex());
		for (int i = 0; i < 240 && std::strcmp(m_probe.StateName(crumble.stateMachine), "Fallen") != 0; ++i)
		{
			Step({});
		}
		const std::vector<eSound> sounds = PlayerSounds();
		EXPECT_EQ(std::count(sounds.begin(), sounds.end(), eSound::CrumbleShaking), 1);
		EXPECT_EQ(std::count(sounds.begin(), sounds.end(), eSound::CrumbleFalling), 1);
		EXPECT_LT(std::find(sounds.begin(), sounds.end(), eSound::CrumbleShaking),
			std::find(sounds.begin(), sounds.end(), eSound::CrumbleFalling));
	}

	namespace
	{
		std::vector<eSound> Stops(const std::vector<Testing::sRequestedSound>& i_requests)
		{
			std::vector<eSound> stopped;
			for (const Testing::sRequestedSound& request : i_requests)
			{
				if (request.isStop)
				{
					stopped.push_back(request.sound);
				}
			}
			return stopped;
		}

		class RestartSoundTest : public Testing::SettingsGameFixture, public testing::WithParamInterface<bool>
		{
		protected:
			void SetUp() override
			{
				SetUpWithSettings(GetParam() ? nullptr : "fairRestarts = false\n");
				Audio::AcceptRequestsForTesting(true);
			}
			void TearDown() override
			{
				Testing::TakeEveryRequest(m_probe);
				Audio::AcceptRequestsForTesting(false);
				SettingsGameFixture::TearDown();
			}

			// The sounds whose voices the requests since the last call stop, in order.
			std::vector<eSound> StoppedSounds() const { return Stops(Testing::TakeEveryRequest(m_probe)); }
		};
	}

	// A restart that puts the world back (R, the goal's) stops what the old world was playing; a fall's respawn
	// keeps the world and its sounds, and so does every restart of a continuous world.
	TEST_P(RestartSoundTest, ARestartOfAFairRunStopsTheWorldsSoundsAndAFallKeepsThem)
	{
		using Application::Keyboard::eKey;
		const std::vector<eSound> worldSounds = GetParam()
			? std::vector<eSound>{eSound::CrumbleShaking, eSound::CrumbleFalling, eSound::MoverStarting,
				  eSound::GateMoving}
			: std::vector<eSound>{};
		// Before the first key nothing plays, so there is nothing to stop.
		Step({eKey::R});
		EXPECT_TRUE(StoppedSounds().empty());
		ASSERT_TRUE(StepUntilGrounded());
		Step({eKey::Right}, 2);
		ASSERT_TRUE(m_probe.IsRunTimerRunning());
		Step({}, 120);
		m_probe.Player().stateMachine.SetTrigger(m_probe.FellOutIndex());
		Step({}, 30);
		EXPECT_TRUE(StoppedSounds().empty()) << "a fall";

		Step({eKey::R});
		EXPECT_EQ(StoppedSounds(), worldSounds) << "R";

		ASSERT_TRUE(StepUntilGrounded());
		Testing::TakeEveryRequest(m_probe);
		m_probe.TimeRun(10.0f);
		sContact contact;
		contact.other = m_probe.Goal().collider;
		m_probe.ContactPlayer(contact, true);
		m_probe.HandleGoal();
		// The goal's own sound comes first and is no world sound: it plays on into the new run.
		const std::vector<Testing::sRequestedSound> requests = Testing::TakeEveryRequest(m_probe);
		ASSERT_FALSE(requests.empty());
		EXPECT_EQ(requests.front().sound, eSound::NewBest);
		EXPECT_FALSE(requests.front().isStop);
		EXPECT_EQ(Stops(requests), worldSounds) << "the goal's restart";
	}

	INSTANTIATE_TEST_SUITE_P(FairOrNot, RestartSoundTest, testing::Bool(),
		[](const testing::TestParamInfo<bool>& i_info) { return i_info.param ? "Fair" : "Continuous"; });
}
