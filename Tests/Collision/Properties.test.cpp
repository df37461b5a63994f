// Randomised checks against brute force, with fixed seeds so that every run sees the same worlds.
#include "CollisionFixture.h"

#include <Collision/World.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace brenvik
{
	namespace
	{
		using Collision::eShape;
		using Collision::sWorldShape;
		using Collision::eColliderFlags::Static;
		using Collision::eColliderFlags::Trigger;
		using Math::sVec3;

		// Uniform numbers from the engine's raw output, the same on every standard library.
		class cRandom
		{
		public:
			explicit cRandom(const uint32_t i_seed) : m_engine(i_seed) {}

			// The engine's 32-bit output is divided by 2^32 in double, giving a value below 1, but
			// the cast to float can round that up to 1. The upper bound can therefore be returned,
			// and callers must allow for it.
			float Between(const float i_lowest, const float i_highest)
			{
				return i_lowest + (i_highest - i_lowest) * static_cast<float>(m_engine() / 4294967296.0);
			}
			// Takes one number from the engine per call, so adding or removing a call changes
			// everything drawn after it. i_count must not be 0.
			bool OneIn(const uint32_t i_count) { return m_engine() % i_count == 0; }
			// Inside braces the three draws happen left to right, so x, y and z take the numbers
			// in that order.
			sVec3 Point(const float i_extent)
			{
				return {Between(-i_extent, i_extent), Between(-i_extent, i_extent), Between(-i_extent, i_extent)};
			}
			// Spheres and boxes are equally likely. The centre is up to 0.5 off the owner on each
			// axis, so a test must use PlaceShape and not the owner's position to know where the
			// shape is.
			Collision::sColliderDescription Shape(const uint8_t i_layer, const uint8_t i_flags)
			{
				if (OneIn(2))
				{
					return Testing::MakeSphere(Between(0.2f, 2.5f), i_layer, i_flags, Point(0.5f));
				}
				return Testing::MakeBox(
					{Between(0.2f, 3.0f), Between(0.2f, 3.0f), Between(0.2f, 3.0f)}, i_layer, i_flags, Point(0.5f));
			}

		private:
			std::mt19937 m_engine;
		};

		float Length(const sVec3& i_vector)
		{
			return std::sqrt(Math::Dot(i_vector, i_vector));
		}

		// How far inside the shape a point lies: positive inside, negative outside (for a box, the distance to the
		// nearest face inside and a lower bound outside).
		float Depth(const sWorldShape& i_shape, const sVec3& i_point)
		{
			const sVec3 offset = i_point - i_shape.center;
			if (i_shape.shape == eShape::Sphere)
			{
				// Exact on both sides: radius 2 with the point 3 from the centre gives -1.
				return i_shape.radius - Length(offset);
			}
			// The axis with the least room decides. With half extents 1 and an offset of (2, 2, 0)
			// the result is -1, although the nearest edge is about 1.41 away; the sign is right
			// all the same.
			return std::min({i_shape.halfExtents.x - std::fabs(offset.x), i_shape.halfExtents.y - std::fabs(offset.y),
				i_shape.halfExtents.z - std::fabs(offset.z)});
		}

		// Exact comparison on purpose: it is used for owners that must not have been written to,
		// where even a tiny push is an error.
		bool IsSame(const sVec3& i_left, const sVec3& i_right)
		{
			return i_left.x == i_right.x && i_left.y == i_right.y && i_left.z == i_right.z;
		}

		// Tolerance for rounding. Points closer to a surface than this are treated as neither
		// inside nor outside.
		constexpr float SurfaceMargin = 0.002f;
		// Sampling can step over a corner that the ray crosses in less than this length, so
		// finding no sample inside does not prove a miss.
		constexpr float SampleStep = 0.01f;

		class PropertyTest : public Testing::cCollisionTest
		{
		protected:
			void SetUp() override
			{
				WriteLayersFile({{"a", 0b11u}, {"b", 0b11u}});
				ASSERT_EQ(Collision::Initialize(Testing::LayersFilePath), Outcomes::Success);
			}
		};
	}

	// Each ray is cast twice, once by Raycast and once by walking along it in small steps, and the
	// two are compared. The comparison is one-sided: Raycast may hit what sampling stepped over,
	// but it must not miss or report later what sampling entered.
	TEST_F(PropertyTest, RaycastFindsWhatSamplingTheRayFinds)
	{
		cRandom random(20240611u);
		int hitCount = 0;
		int missCount = 0;
		for (int world = 0; world < 40; ++world)
		{
			std::vector<cCollider*> colliders;
			for (int i = 0; i < 12; ++i)
			{
				const uint8_t flags = random.OneIn(6) ? Trigger : 0;
				cCollider* const collider =
					Load(random.Shape(random.OneIn(2) ? 0 : 1, flags), MakeEntity(random.Point(8)));
				collider->isEnabled = !random.OneIn(8);
				colliders.push_back(collider);
			}
			for (int ray = 0; ray < 50; ++ray)
			{
				const sVec3 origin = random.Point(11);
				// Half the rays aim near a collider, so that hits are as common as misses.
				sVec3 direction = random.Point(1);
				if (random.OneIn(2))
				{
					// Truncation gives 0 to 11, the twelve colliders. The bound of 11.99 keeps the
					// index in range even when Between returns its upper end.
					const cCollider& aim = *colliders[static_cast<size_t>(random.Between(0.0f, 11.99f))];
					direction = (aim.owner->position + random.Point(1.5f)) - origin;
				}
				if (Length(direction) < 0.1f)
				{
					continue;
				}
				const float limit = random.Between(0.0f, 20.0f);
				// The three masks are equally likely: one third 0b01, and the remaining two thirds
				// split evenly between 0b10 and 0b11.
				const uint32_t mask = random.OneIn(3) ? 0b01u : (random.OneIn(2) ? 0b10u : 0b11u);
				// Sampling needs a unit vector so that t is a world distance comparable with limit
				// and hit.distance. Raycast is given the direction with its length as drawn.
				const sVec3 unit = direction * (1.0f / Length(direction));

				// What the ray can hit: eligible shapes that do not hold its origin.
				std::vector<std::pair<cCollider*, sWorldShape>> targets;
				bool isAmbiguous = false;
				for (cCollider* const collider : colliders)
				{
					const sWorldShape shape = Collision::PlaceShape(*collider);
					if (!collider->isEnabled || ((mask >> collider->description.layer) & 1u) == 0 ||
						Collision::HasFlags(collider->description, Trigger))
					{
						continue;
					}
					const float depth = Depth(shape, origin);
					// A ray ignores a shape that holds its origin. With the origin this close to a
					// surface, rounding decides which side it is on, so the ray is dropped instead
					// of guessed at.
					isAmbiguous = isAmbiguous || std::fabs(depth) < SurfaceMargin;
					if (depth < 0.0f)
					{
						targets.emplace_back(collider, shape);
					}
				}
				if (isAmbiguous)
				{
					continue;
				}
				// The first sample clearly inside a target.
				float firstInside = -1.0f;
				for (float t = 0.0f; t <= limit && firstInside < 0.0f; t += SampleStep)
				{
					for (const auto& target : targets)
					{
						// Asks for more than the margin, so that a ray merely grazing a surface is
						// not required to hit.
						if (Depth(target.second, origin + unit * t) > SurfaceMargin)
						{
							firstInside = t;
						}
					}
				}

				SCOPED_TRACE("world " + std::to_string(world) + ", ray " + std::to_string(ray));
				Collision::sRaycastHit hit;
				if (!Collision::Raycast(origin, direction, limit, hit, mask))
				{
					++missCount;
					EXPECT_LT(firstInside, 0.0f) << "sampling found a collider the ray missed";
					continue;
				}
				++hitCount;
				// The targets already exclude triggers, disabled colliders, layers outside the
				// mask and shapes around the origin, so this one lookup checks all of those rules.
				const auto target = std::find_if(targets.begin(), targets.end(),
					[&hit](const auto& i_target) { return i_target.first == hit.collider; });
				ASSERT_NE(target, targets.end()) << "hit a collider it cannot hit";
				EXPECT_LE(hit.distance, limit);
				if (firstInside >= 0.0f)
				{
					// The true entry lies at or before the first inside sample; one step is
					// allowed on top. With no sample inside there is nothing to compare, and the
					// hit must pass the surface checks alone.
					EXPECT_LE(hit.distance, firstInside + SampleStep) << "sampling entered a collider sooner";
				}
				EXPECT_LT(std::fabs(Depth(target->second, hit.point)), SurfaceMargin) << "the point is on the surface";
				EXPECT_GT(Depth(target->second, hit.point + unit * 0.001f), -SurfaceMargin) << "the ray goes in there";
				EXPECT_NEAR(Length(hit.normal), 1.0f, 1e-4f);
				EXPECT_LE(Math::Dot(hit.normal, unit), 1e-4f) << "the normal faces the ray";
			}
			for (cCollider*& collider : colliders)
			{
				Release(collider);
			}
			// Released colliders stay in the world until an update purges them; without this they
			// would pile up over the 40 worlds.
			Collision::Update();
		}
		// Both outcomes were exercised in earnest.
		EXPECT_GT(hitCount, 200);
		EXPECT_GT(missCount, 200);
	}

	// Contacts are built by hand from ComputeOverlap and passed straight to ResolvePenetrations,
	// without Update. The owners' positions are then compared with those saved before.
	TEST_F(PropertyTest, ResolvingLeavesEverySolidPairOverlappingLessThanBefore)
	{
		cRandom random(77u);
		std::vector<Collision::sPairContact> found;
		std::vector<float> depthsBefore;
		std::vector<sVec3> positionsBefore;
		for (int pair = 0; pair < 400; ++pair)
		{
			// Each pair far from the others, so that pushing one cannot touch another.
			const sVec3 place{100.0f * static_cast<float>(pair), 0, 0};
			const uint8_t firstFlags = (random.OneIn(3) ? Static : 0) | (random.OneIn(8) ? Trigger : 0);
			// The second is static only when the first isn't: between two static colliders neither
			// could be moved, and the overlap would never shrink.
			const uint8_t secondFlags = (firstFlags & Static) ? 0 : (random.OneIn(3) ? Static : 0);
			cCollider* const first =
				Load(random.Shape(0, firstFlags), MakeEntity(place + random.Point(1.5f), random.Point(3)));
			cCollider* const second =
				Load(random.Shape(0, secondFlags), MakeEntity(place + random.Point(1.5f), random.Point(3)));
			Collision::sOverlap overlap;
			if (!Collision::ComputeOverlap(Collision::PlaceShape(*first), Collision::PlaceShape(*second), overlap))
			{
				continue;
			}
			found.push_back({first, second, overlap.normal, overlap.penetrationDepth});
			depthsBefore.push_back(overlap.penetrationDepth);
			// Two entries per found pair: pair i has its first owner at 2i and its second at 2i +
			// 1. Pairs without an overlap add to none of the lists, which keeps the indices in
			// step.
			positionsBefore.push_back(first->owner->position);
			positionsBefore.push_back(second->owner->position);
		}
		ASSERT_GT(found.size(), 200u);

		Collision::ResolvePenetrations(found);

		int resolvedCount = 0;
		for (size_t i = 0; i < found.size(); ++i)
		{
			SCOPED_TRACE("pair " + std::to_string(i));
			const cCollider& first = *found[i].first;
			const cCollider& second = *found[i].second;
			if (Collision::HasFlags(first.description, Trigger) || Collision::HasFlags(second.description, Trigger))
			{
				EXPECT_TRUE(IsSame(first.owner->position, positionsBefore[2 * i])) << "a trigger pair is never pushed";
				EXPECT_TRUE(IsSame(second.owner->position, positionsBefore[2 * i + 1]));
				continue;
			}
			// Shapes that merely touch are reported as overlapping with depth 0, which leaves
			// nothing to reduce.
			if (depthsBefore[i] <= 0.0f)
			{
				continue;
			}
			++resolvedCount;
			Collision::sOverlap after;
			// A pushed pair may still touch and be reported; what counts is that it is less deep.
			if (Collision::ComputeOverlap(Collision::PlaceShape(first), Collision::PlaceShape(second), after))
			{
				EXPECT_LT(after.penetrationDepth, depthsBefore[i]);
			}
			if (Collision::HasFlags(first.description, Static))
			{
				EXPECT_TRUE(IsSame(first.owner->position, positionsBefore[2 * i])) << "a static owner is never moved";
			}
			if (Collision::HasFlags(second.description, Static))
			{
				EXPECT_TRUE(IsSame(second.owner->position, positionsBefore[2 * i + 1]));
			}
		}
		EXPECT_GT(resolvedCount, 150);
	}
}
