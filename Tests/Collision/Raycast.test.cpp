/*
 * Casts single rays into small hand-placed worlds and checks which collider is hit, at what
 * distance, and with which point and normal. The tests go through Cast, which keeps a hit in m_hit
 * for the checks that follow and confirms on a miss that the caller's record was left alone.
 * Expected distances follow from the placement: the ground box reaches from -1 to 1 on each axis,
 * so a ray straight down from y = 1.5 meets it after 0.5. The last test runs without a world.
 */
#include "CollisionFixture.h"

#include <Support/cLogCapture.h>

#include <cmath>
#include <limits>

namespace brenvik
{
	namespace
	{
		using Math::sVec3;
		using Testing::MakeBox;
		using Testing::MakeSphere;

		constexpr uint32_t AllLayers = 0xFFFFFFFFu;
		const sVec3 Down{0, -1, 0};
		// Also the line expected for infinite and not-a-number directions, not just for zero ones.
		const std::string ZeroLengthLine =
			"Collision::Raycast() was called with a direction of zero length (nothing can be hit)";

		// Layer 0 "ground" and layer 1 "other"; a unit box of ground at the origin.
		class RaycastTest : public Testing::cCollisionTest
		{
		protected:
			void SetUp() override
			{
				// Both layers touch nothing, yet rays hit them: a ray goes by the mask passed to
				// it, not by the layer table.
				WriteLayersFile({{"ground", 0u}, {"other", 0u}});
				ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
				m_ground = Load(MakeBox({1, 1, 1}), MakeEntity());
			}

			// The collider hit, or null; a miss must leave the record as it was.
			cCollider* Cast(
				const sVec3& i_origin, const sVec3& i_direction, const float i_limit, const uint32_t i_mask = AllLayers)
			{
				Collision::sRaycastHit hit;
				// A recognisable filler. The collider pointer is this fixture's own address, which
				// no real hit can have; it is only compared, never followed.
				const Collision::sRaycastHit untouched{reinterpret_cast<cCollider*>(this), {7, 7, 7}, {7, 7, 7}, 7.0f};
				hit = untouched;
				if (Collision::Raycast(i_origin, i_direction, i_limit, hit, i_mask))
				{
					// Written on a hit only, so after a miss m_hit still describes the previous
					// hit.
					m_hit = hit;
					return hit.collider;
				}
				EXPECT_EQ(hit.collider, untouched.collider);
				EXPECT_EQ(hit.distance, untouched.distance);
				return nullptr;
			}

			cCollider* m_ground = nullptr;
			Collision::sRaycastHit m_hit;
		};
	}

	TEST_F(RaycastTest, ADownwardRayHitsTheTopFaceAtWorldDistanceWhateverTheDirectionsLength)
	{
		// Distance is in world units, not in multiples of the direction: with (0, -2, 0) a
		// multiple would be 0.25 instead of 0.5.
		for (const sVec3 direction : {Down, sVec3{0, -2, 0}, sVec3{0, -0.001f, 0}})
		{
			SCOPED_TRACE(direction.y);
			ASSERT_EQ(Cast({0, 1.5f, 0}, direction, 0.6f), m_ground);
			EXPECT_FLOAT_EQ(m_hit.distance, 0.5f);
			EXPECT_EQ(m_hit.normal.x, 0.0f);
			EXPECT_EQ(m_hit.normal.y, 1.0f);
			EXPECT_EQ(m_hit.normal.z, 0.0f);
			EXPECT_FLOAT_EQ(m_hit.point.y, 1.0f);
			EXPECT_EQ(m_hit.point.x, 0.0f);
		}
	}

	TEST_F(RaycastTest, TheLimitIsInclusiveAndZeroNeverHits)
	{
		// The top face is exactly 0.5 away, so a limit equal to the distance still hits. A limit
		// of zero misses even when the origin lies on the face.
		EXPECT_EQ(Cast({0, 1.5f, 0}, Down, 0.5f), m_ground);
		EXPECT_EQ(Cast({0, 1.5f, 0}, Down, 0.49f), nullptr);
		EXPECT_EQ(Cast({0, 1.5f, 0}, Down, 0.0f), nullptr);
		EXPECT_EQ(Cast({0, 1.0f, 0}, Down, 0.0f), nullptr) << "from the face itself";
		EXPECT_EQ(Cast({0, 1.5f, 0}, Down, std::numeric_limits<float>::infinity()), m_ground);
	}

	TEST_F(RaycastTest, BadArgumentsMissAndOnlyABadDirectionIsLogged)
	{
		constexpr float Infinity = std::numeric_limits<float>::infinity();
		constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
		struct sCase
		{
			const char* what;
			sVec3 direction;
			float limit;
			bool logs;
		};
		// The last case has both arguments bad and still logs, so the direction is judged before
		// the limit.
		for (const sCase& c :
			{sCase{"zero direction", {0, 0, 0}, 1.0f, true}, sCase{"infinite direction", {0, -Infinity, 0}, 1.0f, true},
				sCase{"direction not a number", {NotANumber, -1, 0}, 1.0f, true},
				sCase{"negative limit", Down, -0.5f, false}, sCase{"limit not a number", Down, NotANumber, false},
				sCase{"zero direction and a negative limit", {0, 0, 0}, -1.0f, true}})
		{
			SCOPED_TRACE(c.what);
			const Testing::cLogCapture capture;
			EXPECT_EQ(Cast({0, 1.5f, 0}, c.direction, c.limit), nullptr);
			EXPECT_EQ(
				capture.GetLines(), c.logs ? std::vector<std::string>{ZeroLengthLine} : std::vector<std::string>{});
		}
	}

	TEST_F(RaycastTest, AVeryLongOrVeryShortDirectionIsStillADirection)
	{
		// In float the square of 3e30 overflows to infinity and that of 1e-40 underflows to zero.
		// A length taken straight from the sum of squares would reject both directions.
		EXPECT_EQ(Cast({0, 1.5f, 0}, {0, -3e30f, 0}, 1.0f), m_ground);
		EXPECT_EQ(Cast({0, 1.5f, 0}, {0, -1e-40f, 0}, 1.0f), m_ground);
	}

	TEST_F(RaycastTest, ARayFromInsideAColliderMissesItButHitsOthers)
	{
		// Its top is at y = -4, which is 4.5 below the first ray's origin, and it is wide enough
		// to lie under the ball at x = 3 too.
		cCollider* const below = Load(MakeBox({5, 1, 5}), MakeEntity({0, -5, 0}));
		cCollider* const ball = Load(MakeSphere(0.5f), MakeEntity({3, 0, 0}));
		ASSERT_EQ(Cast({0, 0.5f, 0}, Down, 10.0f), below);
		EXPECT_FLOAT_EQ(m_hit.distance, 4.5f);
		ASSERT_EQ(Cast({3, 0.1f, 0}, Down, 10.0f), below) << "from inside the sphere";
		EXPECT_EQ(Cast({3, 2, 0}, Down, 10.0f), ball);
	}

	TEST_F(RaycastTest, ARayAlongAFaceHitsOnlyWithinTheBoundsInclusive)
	{
		// Straight down along a vertical edge: the ray never moves in x or z, so those axes are
		// decided by the origin alone, and a position equal to the bound counts as inside.
		EXPECT_EQ(Cast({1, 3, 1}, Down, 5.0f), m_ground);
		EXPECT_EQ(Cast({-1, 3, -1}, Down, 5.0f), m_ground);
		EXPECT_EQ(Cast({1.001f, 3, 0}, Down, 5.0f), nullptr);
		EXPECT_EQ(Cast({0, 3, -1.001f}, Down, 5.0f), nullptr);
	}

	TEST_F(RaycastTest, OnlyEnabledHeldSolidCollidersOnTheMasksLayersCanBeHit)
	{
		cEntity& above = MakeEntity({0, 2, 0});
		// Its top is at 2.25. Each collider of the cases reaches up to 3.5 and would be met first
		// from y = 5, so getting the blocker proves that the nearer one was skipped.
		cCollider* const blocker = Load(MakeBox({0.25f, 0.25f, 0.25f}), above);
		ASSERT_EQ(Cast({0, 5, 0}, Down, 10.0f), blocker);

		struct sCase
		{
			const char* what;
			Collision::sColliderDescription description;
			uint32_t mask;
			bool isDisabled;
		};
		const sCase cases[] = {
			{"a trigger", MakeBox({0.5f, 0.5f, 0.5f}, 0, Collision::eColliderFlags::Trigger), AllLayers, false},
			{"a trigger that is static too", MakeBox({0.5f, 0.5f, 0.5f}, 0, 3), AllLayers, false},
			{"a layer outside the mask", MakeBox({0.5f, 0.5f, 0.5f}, 1), 0b01u, false},
			{"disabled", MakeBox({0.5f, 0.5f, 0.5f}), AllLayers, true},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			cCollider* nearer = Load(c.description, MakeEntity({0, 3, 0}));
			nearer->isEnabled = !c.isDisabled;
			EXPECT_EQ(Cast({0, 5, 0}, Down, 10.0f, c.mask), blocker);
			Release(nearer);
		}

		cCollider* released = Load(MakeBox({0.5f, 0.5f, 0.5f}), MakeEntity({0, 3, 0}));
		ASSERT_EQ(Cast({0, 5, 0}, Down, 10.0f), released);
		Release(released);
		// No Update has run, so the released collider is still in the world's list; the ray must
		// pass over it by itself.
		EXPECT_EQ(Cast({0, 5, 0}, Down, 10.0f), blocker) << "released, not yet purged";
		EXPECT_EQ(Cast({0, 5, 0}, Down, 10.0f, 0u), nullptr);
		EXPECT_EQ(Cast({0, 5, 0}, Down, 10.0f, 0b10u), nullptr);
	}

	TEST_F(RaycastTest, TheNearestWinsAndOfEqualDistancesTheLaterCollider)
	{
		cCollider* const earlier = Load(MakeBox({1, 1, 1}), MakeEntity({5, 0, 0}));
		cCollider* const nearest = Load(MakeBox({1, 1, 1}), MakeEntity({8, 0, 0}));
		// Spans x from 4.5 to 6.5 and so overlaps the earlier box from 4 to 6. At x = 4.2 only the
		// earlier one is below; at 5.2 both tops are exactly 4 away and the one loaded later wins.
		cCollider* const later = Load(MakeBox({1, 1, 1}), MakeEntity({5.5f, 0, 0}));
		EXPECT_EQ(Cast({20, 0, 0}, {-1, 0, 0}, 100.0f), nearest);
		EXPECT_FLOAT_EQ(m_hit.distance, 11.0f);
		EXPECT_EQ(Cast({4.2f, 5, 0}, Down, 100.0f), earlier);
		// Over both tops at y = 1.
		ASSERT_EQ(Cast({5.2f, 5, 0}, Down, 100.0f), later);
		EXPECT_FLOAT_EQ(m_hit.distance, 4.0f);
	}

	TEST_F(RaycastTest, ARayAcrossAnEdgeGetsTheNormalOfTheEarlierAxis)
	{
		const float diagonal = std::sqrt(0.5f);
		// Crosses the planes x = -1 and y = 1 at the same moment, so both axes have an equal claim
		// to the normal: x goes before y, and in the second ray y before z.
		ASSERT_EQ(Cast({-2, 2, 0}, {diagonal, -diagonal, 0}, 10.0f), m_ground);
		EXPECT_EQ(m_hit.normal.x, -1.0f);
		EXPECT_EQ(m_hit.normal.y, 0.0f);
		ASSERT_EQ(Cast({0, 2, -2}, {0, -1, 1}, 10.0f), m_ground);
		EXPECT_EQ(m_hit.normal.y, 1.0f);
		EXPECT_EQ(m_hit.normal.z, 0.0f);
	}

	TEST_F(RaycastTest, TheBoxFollowsItsOwnerAndItsCenterOffset)
	{
		cEntity& owner = MakeEntity({10, 0, 0});
		cCollider* const offset = Load(MakeBox({1, 1, 1}, 0, 0, {0, 3, 0}), owner);
		ASSERT_EQ(Cast({10, 10, 0}, Down, 10.0f), offset);
		EXPECT_FLOAT_EQ(m_hit.point.y, 4.0f);
		// No Update follows: the shape is placed from the owner's position at the time of the
		// cast, so the box is at 19 to 21 at once.
		owner.position.x = 20.0f;
		EXPECT_EQ(Cast({10, 10, 0}, Down, 10.0f), nullptr);
	}

	TEST(RaycastWithoutWorldTest, NothingIsHitAndNothingLogged)
	{
		const Testing::cLogCapture capture;
		Collision::sRaycastHit hit;
		// The zero direction would be logged in a running world. Silence here shows that a missing
		// world is noticed first.
		EXPECT_FALSE(Collision::Raycast({0, 1, 0}, {0, 0, 0}, 1.0f, hit, AllLayers));
		EXPECT_TRUE(capture.GetLines().empty());
	}
}
