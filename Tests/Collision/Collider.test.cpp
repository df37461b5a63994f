/*
 * Checks how a collider gets from its 32-byte file into the collision world and out of it again.
 * Each test writes a file into the fixture's scratch directory, loads it with cCollider::Load and
 * compares the outcome, the returned pointer and often the exact log lines. The world is shared
 * state: s_colliders lists the live colliders, and s_nextColliderId keeps rising even across a
 * clean-up, so ids are compared with one another and never with fixed numbers.
 * Collision::Initialize has to come before a load. A loaded collider starts with two references,
 * and after the test lets go of its own, it takes a Collision::Update for the collider to leave
 * the world.
 */
#include "CollisionFixture.h"

#include <Collision/World.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/Os.h>

#include <Support/cAllocationCounter.h>
#include <Support/cLogCapture.h>
#include <Support/PlatformTraits.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace brenvik
{
	namespace
	{
		using Collision::sColliderDescription;
		using Testing::MakeBox;
		using Testing::MakeSphere;

		constexpr float Infinity = std::numeric_limits<float>::infinity();
		constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

		class ColliderTest : public Testing::cCollisionTest
		{
		protected:
			// Two layers, so that layer 2 is the first out of range.
			void SetUp() override
			{
				// The file has to be written first, because Initialize reads the layers from it.
				// If the assertion after it fails, gtest skips the test's body, so no test runs on
				// a world that didn't start.
				WriteLayersFile({{"a", 3u}, {"b", 3u}});
				ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
			}

			// Writes the bytes over the same file each time and loads them for a new entity, so
			// one test can run many cases.
			cOutcome LoadBytes(const std::string& i_bytes, cCollider*& o_collider)
			{
				m_directory.WriteFile("test.bincollider", i_bytes);
				// An address that is no collider and must not be followed. It replaces whatever
				// the caller passed, so a null pointer after a failed load shows that Load itself
				// cleared it.
				o_collider = reinterpret_cast<cCollider*>(&m_entities);
				return cCollider::Load("test.bincollider", MakeEntity(), o_collider);
			}
		};

		// Changes a copy, so the description passed in can be reused by the next case. The change
		// is a plain function pointer, which only a lambda without captures converts to; the
		// constants it uses must therefore be at namespace scope or static.
		sColliderDescription With(sColliderDescription i_description, void (*i_change)(sColliderDescription&))
		{
			i_change(i_description);
			return i_description;
		}
	}

	TEST_F(ColliderTest, EachInvalidColliderIsRefusedWithTheFirstProblemInCheckingOrder)
	{
		// A valid starting point: in the cases built from it, the one changed field is the only
		// reason for refusal.
		const sColliderDescription box = MakeBox({1, 1, 1});
		// The limit itself is allowed: 4096 loads in the test of valid edges, while the next float
		// above it, about 4096.0005, is refused here.
		const char* const tooLarge =
			"its size is over 4096 units, too large for a float position to resolve the motion on it";
		struct sCase
		{
			const char* what;
			sColliderDescription description;
			const char* reason;
		};
		// The cases with several faults pin the checking order: an unknown shape is reported
		// before everything else, the half extents and the center before a sphere's radius, and
		// the layer before the flags. An infinite size is reported as not valid and a finite one
		// that is too big as too large, so the check for finite values must come before the limit.
		const sCase cases[] = {
			{"shape 2, with every other field wrong too",
				With(MakeSphere(0.0f, 9, 0xFF, {Infinity, 0, 0}),
					[](sColliderDescription& d)
					{
						d.shape = static_cast<Collision::eShape>(2);
						d.halfExtents.x = -1.0f;
					}),
				"its shape is unknown"},
			{"shape 255", With(box, [](sColliderDescription& d) { d.shape = static_cast<Collision::eShape>(255); }),
				"its shape is unknown"},
			{"a half extent of 0", With(box, [](sColliderDescription& d) { d.halfExtents.y = 0.0f; }),
				"its size or its center isn't valid"},
			{"a negative half extent, also on a sphere without radius",
				With(MakeSphere(0.0f), [](sColliderDescription& d) { d.halfExtents.z = -0.5f; }),
				"its size or its center isn't valid"},
			{"a half extent that is not a number",
				With(box, [](sColliderDescription& d) { d.halfExtents.x = NotANumber; }),
				"its size or its center isn't valid"},
			{"an infinite half extent", With(box, [](sColliderDescription& d) { d.halfExtents.x = Infinity; }),
				"its size or its center isn't valid"},
			{"an infinite center", With(box, [](sColliderDescription& d) { d.center.z = -Infinity; }),
				"its size or its center isn't valid"},
			{"a center that is not a number", With(box, [](sColliderDescription& d) { d.center.y = NotANumber; }),
				"its size or its center isn't valid"},
			{"a sphere of radius 0", With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = 0.0f; }),
				"it is a sphere without a valid radius"},
			{"a sphere of negative radius", With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = -1.0f; }),
				"it is a sphere without a valid radius"},
			{"a sphere whose radius is not a number",
				With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = NotANumber; }),
				"it is a sphere without a valid radius"},
			{"a sphere of infinite radius",
				With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = Infinity; }),
				"it is a sphere without a valid radius"},
			{"a box of half extent 1e38", With(box, [](sColliderDescription& d) { d.halfExtents.y = 1e38f; }),
				tooLarge},
			{"a half extent just over the largest size",
				With(box, [](sColliderDescription& d) { d.halfExtents.z = std::nextafter(4096.0f, Infinity); }),
				tooLarge},
			{"a sphere whose radius is just over the largest size",
				With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = std::nextafter(4096.0f, Infinity); }),
				tooLarge},
			{"layer 2 of 2, with unknown flags too", MakeBox({1, 1, 1}, 2, 4),
				"its layer isn't in the game's layers file (it was built with a different layers file: build the "
				"game's assets again)"},
			{"flag bit 2", MakeBox({1, 1, 1}, 1, 4), "it has unknown flags"},
			{"flag bit 7", MakeBox({1, 1, 1}, 1, 0x80), "it has unknown flags"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			const Testing::cLogCapture capture;
			cCollider* collider = nullptr;
			EXPECT_EQ(LoadBytes(Testing::MakeColliderFile(c.description), collider), Outcomes::InvalidFile);
			EXPECT_EQ(collider, nullptr);
			// The whole log is compared, so reporting a second problem of the same file would fail
			// as well.
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{
					std::string("The collider file \"test.bincollider\" is invalid: ") + c.reason});
		}
		// None of the refused files may have left a collider in the world's list.
		EXPECT_EQ(Testing::CountWorldColliders(), 0u);
	}

	TEST_F(ColliderTest, ValidEdgesOfTheFormatLoad)
	{
		struct sCase
		{
			const char* what;
			sColliderDescription description;
		};
		// A box's radius is ignored, even when it is negative, infinite or not a number, and so is
		// the unused byte. The limit of 4096 holds for sizes only: a center at 1e30 is accepted
		// because it is finite, and a half extent of 1e-30 because it is above 0.
		const sCase cases[] = {
			{"a box with radius 0", MakeBox({1, 1, 1})},
			{"a box with a negative radius",
				With(MakeBox({1, 1, 1}), [](sColliderDescription& d) { d.radius = -3.0f; })},
			{"a box whose radius is not a number",
				With(MakeBox({1, 1, 1}), [](sColliderDescription& d) { d.radius = NotANumber; })},
			{"a box of the largest size", MakeBox({4096.0f, 4096.0f, 4096.0f})},
			{"a sphere of the largest radius",
				With(MakeSphere(1.0f), [](sColliderDescription& d) { d.radius = 4096.0f; })},
			{"a box whose radius, not read, is beyond the largest size",
				With(MakeBox({1, 1, 1}), [](sColliderDescription& d) { d.radius = Infinity; })},
			{"trigger and static", MakeBox({1, 1, 1}, 1, 3)},
			{"the unused byte set", With(MakeBox({1, 1, 1}), [](sColliderDescription& d) { d.unused = 0xAB; })},
			{"a tiny box far away", MakeBox({1e-30f, 1e-30f, 1e-30f}, 0, 0, {1e30f, -1e30f, 0})},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			cCollider* collider = nullptr;
			ASSERT_EQ(LoadBytes(Testing::MakeColliderFile(c.description), collider), Outcomes::Success);
			// Compared as bytes, because a radius that is not a number is unequal even to itself.
			// This covers the unused byte too.
			EXPECT_EQ(std::memcmp(&collider->description, &c.description, sizeof(c.description)), 0)
				<< "kept exactly as read";
			// Gives up the test's reference only. No update runs in this loop, so the colliders of
			// earlier cases stay in the world while the next ones load.
			collider->DecrementReferenceCount();
		}
	}

	TEST_F(ColliderTest, AFileOfAnotherSizeIsRefusedWithItsSize)
	{
		// An empty file, one byte too few and one too many.
		for (const size_t size : {0u, 31u, 33u})
		{
			SCOPED_TRACE(size);
			const Testing::cLogCapture capture;
			cCollider* collider = nullptr;
			std::string bytes = Testing::MakeColliderFile(MakeBox({1, 1, 1}));
			// Cuts the file short, or for 33 adds a zero byte to a description that is otherwise
			// valid, so the size alone is wrong.
			bytes.resize(size);
			EXPECT_EQ(LoadBytes(bytes, collider), Outcomes::InvalidFile);
			EXPECT_EQ(collider, nullptr);
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{"The collider file \"test.bincollider\" is " + std::to_string(size) +
					" bytes, but a built collider is always 32 bytes"});
		}
	}

	TEST_F(ColliderTest, AFileThatCannotBeReadGivesTheReadersOutcomeAndText)
	{
		const Testing::cLogCapture capture;
		// Any address that isn't null will do; it is never followed, and Load has to replace it
		// with null.
		cCollider* collider = reinterpret_cast<cCollider*>(this);
		EXPECT_EQ(cCollider::Load("missing.bincollider", MakeEntity(), collider), Outcomes::FileNotFound);
		EXPECT_EQ(collider, nullptr);
		std::string readFailure;
		sFileContents nothing;
		// Reads the same missing file directly to get the system's own words, so the expected line
		// holds on every platform.
		Os::ReadWholeFile("missing.bincollider", nothing, &readFailure);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"Failed to load the collider file \"missing.bincollider\": " + readFailure});
		// Searching backwards from position 0 can only match at the start, so this is a prefix
		// check. It also rules out an empty text, with which the comparison above could pass
		// without any reason having been logged.
		EXPECT_EQ(readFailure.rfind(std::string(Sync::SystemName) + " failed to open the file", 0), 0u) << readFailure;
	}

	TEST_F(ColliderTest, LoadingOutsideAnInitialisedWorldFails)
	{
		m_directory.WriteFile("box.bincollider", Testing::MakeColliderFile(MakeBox({1, 1, 1})));
		// Ends the world that SetUp started. The file is valid and present, so the missing world
		// is the only thing left to refuse.
		ASSERT_EQ(Collision::CleanUp(), Outcomes::Success);
		const Testing::cLogCapture capture;
		cCollider* collider = reinterpret_cast<cCollider*>(this);
		EXPECT_EQ(cCollider::Load("box.bincollider", MakeEntity(), collider), Outcomes::Failure);
		EXPECT_EQ(collider, nullptr);
		EXPECT_EQ(capture.GetLines(),
			std::vector<std::string>{"The collider \"box.bincollider\" can't be loaded because "
									 "Collision::Initialize() hasn't been called"});
	}

	TEST_F(ColliderTest, ALoadedColliderStartsEmptyEnabledAndHeldTwice)
	{
		cEntity& owner = MakeEntity({1, 2, 3});
		const sColliderDescription description = MakeSphere(0.5f, 1, Collision::eColliderFlags::Trigger, {0, 1, 0});
		cCollider* const collider = Load(description, owner);
		ASSERT_NE(collider, nullptr);
		// One reference is the caller's and one the world's, which is why the collider outlives
		// its release until an update.
		EXPECT_EQ(collider->GetReferenceCount(), 2u);
		EXPECT_EQ(collider->owner, &owner);
		EXPECT_TRUE(collider->isEnabled);
		EXPECT_EQ(collider->userData, nullptr);
		EXPECT_FALSE(collider->onContactBegin);
		EXPECT_FALSE(collider->onContactStay);
		EXPECT_FALSE(collider->onContactEnd);
		EXPECT_EQ(collider->description.layer, 1u);
		EXPECT_EQ(Collision::s_colliders, std::vector<cCollider*>{collider});
		const Collision::sWorldShape shape = Collision::PlaceShape(*collider);
		// The shape is placed relative to its owner: the owner's y of 2 plus the center's 1 gives
		// 3.
		EXPECT_EQ(shape.center.y, 3.0f);
		EXPECT_EQ(shape.shape, Collision::eShape::Sphere);
	}

	TEST_F(ColliderTest, IdsRiseInLoadingOrderAndAcrossARestartOfTheWorld)
	{
		cEntity& owner = MakeEntity();
		cCollider* const first = Load(MakeBox({1, 1, 1}), owner);
		cCollider* const second = Load(MakeBox({1, 1, 1}), owner);
		EXPECT_EQ(second->id, first->id + 1);
		EXPECT_EQ(Collision::s_nextColliderId, second->id + 1);
		// Kept as a number, so that the checks after the clean-up don't have to read from second.
		const uint32_t highest = second->id;

		// The fixture's own steps are called by hand to restart the world in the middle of a test.
		// SetUp must follow, both for the next load and because gtest calls TearDown once more at
		// the end.
		TearDown();
		EXPECT_EQ(Collision::s_nextColliderId, highest + 1) << "clean-up does not reset the ids";
		SetUp();
		EXPECT_GT(Load(MakeBox({1, 1, 1}), owner)->id, highest);
	}

	TEST_F(ColliderTest, AReleasedColliderLeavesTheWorldAtTheNextUpdateDestroyingItsCallbacksEndStayBegin)
	{
		// Each callback holds something that notes when it is destroyed.
		struct sNoteOnDestruction
		{
			std::vector<std::string>* notes;
			std::string name;
			~sNoteOnDestruction()
			{
				if (notes)
				{
					notes->push_back(name);
				}
			}
		};
		std::vector<std::string> destroyed;
		cCollider* collider = Load(MakeBox({1, 1, 1}), MakeEntity());
		const auto makeCallback = [&destroyed](const char* const i_name)
		{
			// The shared pointer lets all copies of a callback hold the same note, so its name is
			// written once, when the last copy is gone. The temporary it is made from also writes
			// the name as it is destroyed.
			auto note = std::make_shared<sNoteOnDestruction>(sNoteOnDestruction{&destroyed, i_name});
			return [note](const sContact&) {
			};
		};
		collider->onContactBegin = makeCallback("begin");
		collider->onContactStay = makeCallback("stay");
		collider->onContactEnd = makeCallback("end");
		// Drops the names written by those temporaries, so that only the callbacks' own
		// destruction is counted from here on.
		destroyed.clear();

		Release(collider);
		EXPECT_EQ(Testing::CountWorldColliders(), 1u) << "still in the world until the next update";
		EXPECT_TRUE(destroyed.empty());
		// The update removes the collider, now held by the world alone, and its callbacks with it.
		// The order in which they go is part of the check.
		Collision::Update();
		EXPECT_EQ(Testing::CountWorldColliders(), 0u);
		EXPECT_EQ(destroyed, (std::vector<std::string>{"end", "stay", "begin"}));
	}

	TEST_F(ColliderTest, AFailedAllocationIsReportedAndRegistersNothing)
	{
		m_directory.WriteFile("box.bincollider", Testing::MakeColliderFile(MakeBox({1, 1, 1})));
		cEntity& owner = MakeEntity();
		// The first load needs room in the world's list; the second finds room left by a purged collider and needs
		// only the collider itself.
		cCollider* spare = Load(MakeBox({1, 1, 1}), owner);
		// Makes the list hold two colliders, so that purging the first leaves a free place: one
		// entry in room for at least two. The assertions below confirm it before the loop depends
		// on it.
		Load(MakeBox({1, 1, 1}), owner);
		Release(spare);
		Collision::Update();
		ASSERT_EQ(Testing::CountWorldColliders(), 1u);
		ASSERT_LT(Collision::s_colliders.size(), Collision::s_colliders.capacity());
		// In the first pass the list has a free place, so the first allocation of the load is the
		// collider itself. In the second pass the list is full, and making room in it comes first.
		// Both must fail in the same way.
		for (const char* const what : {"the collider", "room in the world"})
		{
			SCOPED_TRACE(what);
			const uint32_t nextId = Collision::s_nextColliderId;
			cCollider* collider = reinterpret_cast<cCollider*>(this);
			const Testing::cLogCapture capture;
			cOutcome outcome = Outcomes::Unset;
			{
				// Limited to this block, so that the strings and vectors built by the checks can
				// allocate again.
				Testing::cAllocationCounter counter;
				// The loader's own allocation, after any the file's read makes.
				counter.FailAllocation(Testing::DoesReadingAFileAllocate ? 2 : 1);
				outcome = cCollider::Load("box.bincollider", owner, collider);
			}
			EXPECT_EQ(outcome, Outcomes::OutOfMemory);
			EXPECT_EQ(collider, nullptr);
			EXPECT_EQ(capture.GetLines(),
				std::vector<std::string>{"Failed to allocate memory for the collider \"box.bincollider\""});
			EXPECT_EQ(Testing::CountWorldColliders(), 1u);
			// A failed load must not use up an id.
			EXPECT_EQ(Collision::s_nextColliderId, nextId);
			// Takes the free place away again, which makes the next pass need room in the list.
			Collision::s_colliders.shrink_to_fit();
		}
	}
}
