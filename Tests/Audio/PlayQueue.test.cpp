// The play queue between the simulation and the mixer: in order, nothing lost while there is
// room, a full queue drops, and one producer and one consumer on their own threads (run under
// ThreadSanitizer by scripts/test-tsan).
#include <Audio/cPlayQueue.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace brenvik
{
	TEST(PlayQueueTest, RequestsComeOutInOrderAndAFullQueueDropsTheNewOne)
	{
		Audio::cPlayQueue queue;
		EXPECT_TRUE(queue.IsEmpty());
		// Each with a placing of its own, which comes out with it.
		const auto placementOf = [](const size_t i_index)
		{
			return Audio::sPlacement{static_cast<float>(i_index) / 64.0f, -static_cast<float>(i_index) / 128.0f};
		};
		for (size_t i = 0; i < Audio::cPlayQueue::Capacity; ++i)
		{
			ASSERT_TRUE(queue.Push(static_cast<uint8_t>(i), placementOf(i)));
		}
		EXPECT_FALSE(queue.Push(255));
		for (size_t i = 0; i < Audio::cPlayQueue::Capacity; ++i)
		{
			Audio::sPlayRequest request;
			ASSERT_TRUE(queue.Pop(request));
			EXPECT_EQ(request.sound, static_cast<uint8_t>(i));
			EXPECT_EQ(request.placement.gain, placementOf(i).gain);
			EXPECT_EQ(request.placement.pan, placementOf(i).pan);
		}
		Audio::sPlayRequest request;
		EXPECT_FALSE(queue.Pop(request));
		EXPECT_TRUE(queue.IsEmpty());
	}

	TEST(PlayQueueTest, AProducerAndAConsumerOnTwoThreadsSeeEveryRequestInOrder)
	{
		constexpr size_t RequestCount = 20000;
		Audio::cPlayQueue queue;
		std::vector<uint8_t> received;
		received.reserve(RequestCount);
		std::thread consumer(
			[&]
			{
				while (received.size() < RequestCount)
				{
					Audio::sPlayRequest request;
					if (queue.Pop(request))
					{
						received.push_back(request.sound);
					}
					else
					{
						std::this_thread::yield();
					}
				}
			});
		for (size_t i = 0; i < RequestCount; ++i)
		{
			while (!queue.Push(static_cast<uint8_t>(i % 251)))
			{
				std::this_thread::yield();
			}
		}
		consumer.join();
		ASSERT_EQ(received.size(), RequestCount);
		for (size_t i = 0; i < RequestCount; ++i)
		{
			ASSERT_EQ(received[i], static_cast<uint8_t>(i % 251)) << "request " << i;
		}
	}
}
