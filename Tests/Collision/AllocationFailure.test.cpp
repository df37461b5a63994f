#include "CollisionFixture.h"

#include <Collision/World.h>

#include <Support/AllocationWalk.h>
#include <Support/cLogCapture.h>
#include <Support/PlatformTraits.h>

#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using ColliderAllocationFailure = Testing::cCollisionTest;
	}

	// Room in the world's list, the collider, then its entry among the live colliders: each can fail, and a
	// failed load registers nothing, uses no id and holds nothing.
	TEST_F(ColliderAllocationFailure, EveryAllocationOfAColliderLoadFailsCleanly)
	{
		m_directory.WriteFile("box.bincollider", Testing::MakeColliderFile(Testing::MakeBox({1, 1, 1})));
		cEntity& owner = MakeEntity();
		cOutcome outcome = Outcomes::Unset;
		bool wasNull = false;
		std::vector<std::string> lines;
		uint32_t nextId = 0;
		cCollider* collider = nullptr;
		Testing::cLogCapture capture;
		// Where reading the file allocates (Windows), that can run out first.
		const uint64_t firstOwnAllocation = Testing::DoesReadingAFileAllocate ? 2 : 1;
		// Every run starts with a world whose list is full, so that it needs room.
		Collision::s_colliders.shrink_to_fit();
		const uint64_t walked = Testing::WalkAllocationFailures(
			[&]
			{
				nextId = Collision::s_nextColliderId;
				collider = reinterpret_cast<cCollider*>(&owner);
				outcome = cCollider::Load("box.bincollider", owner, collider);
				wasNull = collider == nullptr;
				// Room the list kept is not a leak.
				Collision::s_colliders.shrink_to_fit();
				const Testing::cAllocationPause pause;
				lines = capture.GetLines();
				capture.Clear();
			},
			[&](const Testing::sAllocationRun& i_run)
			{
				if (outcome.Succeeded())
				{
					EXPECT_FALSE(wasNull);
					EXPECT_EQ(lines, std::vector<std::string>{});
					collider->DecrementReferenceCount();
					Collision::Update();
					return;
				}
				EXPECT_EQ(Testing::CountWorldColliders(), 0u);
				EXPECT_EQ(i_run.blocksLeft, 0);
				EXPECT_EQ(outcome, Outcomes::OutOfMemory);
				EXPECT_TRUE(wasNull);
				EXPECT_EQ(Collision::s_nextColliderId, nextId);
				EXPECT_EQ(lines,
					std::vector<std::string>{i_run.ordinal < firstOwnAllocation
							? "Failed to load the collider file \"box.bincollider\": " +
								Testing::DescribePathConversionFailure("box.bincollider")
							: "Failed to allocate memory for the collider \"box.bincollider\""});
			});
		EXPECT_EQ(walked, firstOwnAllocation + 2);
		RecordProperty("allocationsWalked", std::to_string(walked));
	}
}
