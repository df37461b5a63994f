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
		for (size_t i = 0; i < Audio::cPlayQueue::Capacity; ++i)
		{
			ASSERT_TRUE(queue.Push(static_cast<uint8_t>(i)));
		}
		EXPECT_FALSE(queue.Push(255));
		for (size_t i = 0; i < Audio::cPlayQueue::Capacity; ++i)
		{
			uint8_t request = 0;
			ASSERT_TRUE(queue.Pop(request));
			EXPECT_EQ(request, static_cast<uint8_t>(i));
		}
		uint8_t request = 0;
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
					uint8_t request = 0;
					if (queue.Pop(request))
					{
						received.push_back(request);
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
