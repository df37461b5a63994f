// The mixer: voices add up, the sum is scaled and clipped, each voice is heard on the side and at
// the level of its placing, a seventeenth sound takes the place of the one that has played
// longest, a stop ends its sound's voices, and mixing allocates nothing.
#include <Audio/cMixer.h>

#include <Support/cAllocationCounter.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace brenvik
{
	namespace
	{
		const int16_t Loud[] = {20000, 20000, -20000, -20000, 100};
		const int16_t Quiet[] = {1000, -1000, 1000};
		const int16_t Long[] = {1, 1, 1, 1, 1, 1, 1, 1};
		const Audio::sSound Sounds[] = {{Loud, 5}, {Quiet, 3}, {Long, 8}, {nullptr, 0}};

		// The frames of unplaced sounds: each sample on both channels.
		std::vector<int16_t> OnBoth(const std::vector<int16_t>& i_samples)
		{
			std::vector<int16_t> frames;
			for (const int16_t sample : i_samples)
			{
				frames.insert(frames.end(), {sample, sample});
			}
			return frames;
		}

		class MixerTest : public testing::Test
		{
		protected:
			// i_count frames, left and right.
			std::vector<int16_t> Mix(const uint32_t i_count, const float i_gain = 1.0f)
			{
				std::vector<int16_t> frames(2 * i_count, 12345);
				m_mixer.Mix(frames.data(), i_count, i_gain);
				return frames;
			}

			Audio::cPlayQueue m_queue;
			Audio::cMixer m_mixer{Sounds, std::size(Sounds), m_queue};
		};
	}

	TEST_F(MixerTest, VoicesAddUpAndTheSumIsClippedToSixteenBits)
	{
		const struct
		{
			const char* name;
			std::vector<uint8_t> requests;
			float gain;
			std::vector<int16_t> expected;
		} cases[] = {
			{"nothing asked: silence", {}, 1.0f, {0, 0, 0, 0, 0, 0}},
			{"one sound, then silence", {1}, 1.0f, {1000, -1000, 1000, 0, 0, 0}},
			{"two sounds add", {0, 1}, 1.0f, {21000, 19000, -19000, -20000, 100, 0}},
			{"two loud ones clip both ways", {0, 0}, 1.0f, {32767, 32767, -32768, -32768, 200, 0}},
			{"the gain scales the sum before the clip", {0, 0}, 0.5f, {20000, 20000, -20000, -20000, 100, 0}},
			{"muted", {0, 1}, 0.0f, {0, 0, 0, 0, 0, 0}},
			{"an unknown or empty sound is silent", {3, 200}, 1.0f, {0, 0, 0, 0, 0, 0}},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			m_mixer.StopAll();
			for (const uint8_t request : c.requests)
			{
				ASSERT_TRUE(m_queue.Push(request));
			}
			EXPECT_EQ(Mix(6, c.gain), OnBoth(c.expected));
			EXPECT_EQ(m_mixer.GetActiveVoiceCount(), 0u);
		}
	}

	TEST_F(MixerTest, AVoiceGoesOnAcrossBuffersAndANewRequestStartsAtTheNextBuffer)
	{
		ASSERT_TRUE(m_queue.Push(0));
		EXPECT_EQ(Mix(2), OnBoth({20000, 20000}));
		ASSERT_TRUE(m_queue.Push(1));
		EXPECT_EQ(Mix(4), OnBoth({-19000, -21000, 1100, 0}));
	}

	TEST_F(MixerTest, AStopSilencesEveryVoiceOfItsSoundInTheOrderOfTheRequests)
	{
		// Two voices of Long and one of Quiet playing; the stop ends both Long ones and no other.
		ASSERT_TRUE(m_queue.Push(2));
		ASSERT_TRUE(m_queue.Push(2));
		ASSERT_TRUE(m_queue.Push(1));
		EXPECT_EQ(Mix(1), OnBoth({1002}));
		ASSERT_TRUE(m_queue.PushStop(2));
		EXPECT_EQ(Mix(3), OnBoth({-1000, 1000, 0}));
		EXPECT_EQ(m_mixer.GetActiveVoiceCount(), 0u);
		// A play after the stop in the same buffer is the new one's and sounds; one before it does not.
		ASSERT_TRUE(m_queue.Push(0));
		ASSERT_TRUE(m_queue.PushStop(0));
		ASSERT_TRUE(m_queue.Push(2));
		EXPECT_EQ(Mix(2), OnBoth({1, 1}));
		// A stop of a sound not playing, unknown or never loaded changes nothing.
		for (const uint8_t sound : {uint8_t{1}, uint8_t{3}, uint8_t{200}})
		{
			ASSERT_TRUE(m_queue.PushStop(sound));
		}
		EXPECT_EQ(Mix(1), OnBoth({1}));
	}

	TEST_F(MixerTest, APlacedVoiceIsHeardAtItsLevelOnItsSideAndOneOutOfEarshotTakesNoVoice)
	{
		const float NotANumber = std::numeric_limits<float>::quiet_NaN();
		const struct
		{
			const char* name;
			Audio::sPlacement placement;
			std::vector<int16_t> expected;
			size_t voiceCount;
		} cases[] = {
			{"unplaced: both channels at full level", {}, {1000, 1000, -1000, -1000}, 1},
			{"left only", {1.0f, -1.0f}, {1000, 0, -1000, 0}, 1},
			{"right only", {1.0f, 1.0f}, {0, 1000, 0, -1000}, 1},
			{"half right: the left at half level", {1.0f, 0.5f}, {500, 1000, -500, -1000}, 1},
			{"half level in the middle", {0.5f, 0.0f}, {500, 500, -500, -500}, 1},
			{"a quarter level, half left", {0.25f, -0.5f}, {250, 125, -250, -125}, 1},
			{"beyond the ends counts as the ends", {2.0f, -3.0f}, {1000, 0, -1000, 0}, 1},
			{"out of earshot", {0.0f, 0.3f}, {0, 0, 0, 0}, 0},
			{"a level below silence", {-1.0f, 0.0f}, {0, 0, 0, 0}, 0},
			{"a level that is not a number", {NotANumber, 0.0f}, {0, 0, 0, 0}, 0},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			m_mixer.StopAll();
			ASSERT_TRUE(m_queue.Push(1, c.placement));
			EXPECT_EQ(Mix(2), c.expected);
			EXPECT_EQ(m_mixer.GetActiveVoiceCount(), c.voiceCount);
		}
	}

	TEST_F(MixerTest, WhenEveryVoiceIsBusyTheOneThatHasPlayedLongestGivesWay)
	{
		ASSERT_TRUE(m_queue.Push(2));
		Mix(3);
		for (size_t i = 1; i < Audio::cMixer::VoiceCount; ++i)
		{
			ASSERT_TRUE(m_queue.Push(2));
		}
		Mix(1);
		EXPECT_EQ(m_mixer.GetActiveVoiceCount(), Audio::cMixer::VoiceCount);
		// A silent request gives no voice's place away.
		ASSERT_TRUE(m_queue.Push(1, {0.0f, 0.0f}));
		EXPECT_EQ(Mix(1), OnBoth({16}));
		// The first voice, five samples in, is replaced: 15 voices of Long plus Quiet.
		ASSERT_TRUE(m_queue.Push(1));
		EXPECT_EQ(Mix(1), OnBoth({15 + 1000}));
		EXPECT_EQ(m_mixer.GetActiveVoiceCount(), Audio::cMixer::VoiceCount);
	}

	TEST_F(MixerTest, MixingAllocatesNothing)
	{
		std::vector<int16_t> frames(2 * 512);
		const Testing::cAllocationCounter counter;
		for (int buffer = 0; buffer < 20; ++buffer)
		{
			m_queue.Push(static_cast<uint8_t>(buffer % 3), {0.5f, 0.5f});
			m_mixer.Mix(frames.data(), 512, 0.8f);
		}
		EXPECT_EQ(counter.GetAllocationCount(), 0u);
	}
}
