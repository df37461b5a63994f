// The mixer: voices add up, the sum is scaled and clipped, a seventeenth sound takes the place
// of the one that has played longest, and mixing allocates nothing.
#include <Audio/cMixer.h>

#include <Support/cAllocationCounter.h>

#include <gtest/gtest.h>

#include <vector>

namespace brenvik
{
	namespace
	{
		const int16_t Loud[] = {20000, 20000, -20000, -20000, 100};
		const int16_t Quiet[] = {1000, -1000, 1000};
		const int16_t Long[] = {1, 1, 1, 1, 1, 1, 1, 1};
		const Audio::sSound Sounds[] = {{Loud, 5}, {Quiet, 3}, {Long, 8}, {nullptr, 0}};

		class MixerTest : public testing::Test
		{
		protected:
			std::vector<int16_t> Mix(const uint32_t i_count, const float i_gain = 1.0f)
			{
				std::vector<int16_t> samples(i_count, 12345);
				m_mixer.Mix(samples.data(), i_count, i_gain);
				return samples;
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
			EXPECT_EQ(Mix(6, c.gain), c.expected);
			EXPECT_EQ(m_mixer.GetActiveVoiceCount(), 0u);
		}
	}

	TEST_F(MixerTest, AVoiceGoesOnAcrossBuffersAndANewRequestStartsAtTheNextBuffer)
	{
		ASSERT_TRUE(m_queue.Push(0));
		EXPECT_EQ(Mix(2), (std::vector<int16_t>{20000, 20000}));
		ASSERT_TRUE(m_queue.Push(1));
		EXPECT_EQ(Mix(4), (std::vector<int16_t>{-19000, -21000, 1100, 0}));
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
		// The first voice, four samples in, is replaced: 15 voices of Long plus Quiet.
		ASSERT_TRUE(m_queue.Push(1));
		EXPECT_EQ(Mix(1), (std::vector<int16_t>{15 + 1000}));
		EXPECT_EQ(m_mixer.GetActiveVoiceCount(), Audio::cMixer::VoiceCount);
	}

	TEST_F(MixerTest, MixingAllocatesNothing)
	{
		std::vector<int16_t> samples(512);
		const Testing::cAllocationCounter counter;
		for (int buffer = 0; buffer < 20; ++buffer)
		{
			m_queue.Push(static_cast<uint8_t>(buffer % 3));
			m_mixer.Mix(samples.data(), static_cast<uint32_t>(samples.size()), 0.8f);
		}
		EXPECT_EQ(counter.GetAllocationCount(), 0u);
	}
}
