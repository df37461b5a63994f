/*
 * Checks the shape functions on their own, without a world, through tables of cases with results
 * worked out by hand. Overlap cases give two shapes and the expected normal and depth, where the
 * normal is the direction in which the first shape leaves the second; ray cases give the expected
 * distance and surface normal. An empty expectation means no overlap or no hit, and then the
 * output must be left as it was.
 */
#include <Collision/Geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace brenvik
{
	namespace
	{
		using Collision::eShape;
		using Collision::sOverlap;
		using Collision::sRayHit;
		using Collision::sWorldShape;
		using Math::sVec3;

		sWorldShape Box(const sVec3& i_center, const sVec3& i_halfExtents)
		{
			return {i_center, i_halfExtents, 0.0f, eShape::Box};
		}

		// The half extents are the sphere's bounding box, which the overlap test looks at as well
		// as the radius.
		sWorldShape Sphere(const sVec3& i_center, const float i_radius)
		{
			return {i_center, {i_radius, i_radius, i_radius}, i_radius, eShape::Sphere};
		}

		struct sExpectedOverlap
		{
			sVec3 normal;
			float depth = 0.0f;
		};

		struct sOverlapCase
		{
			const char* what;
			sWorldShape a;
			sWorldShape b;
			std::optional<sExpectedOverlap> expected;
		};

		void ExpectNear(const sVec3& i_actual, const sVec3& i_expected)
		{
			EXPECT_NEAR(i_actual.x, i_expected.x, 1e-6f);
			EXPECT_NEAR(i_actual.y, i_expected.y, 1e-6f);
			EXPECT_NEAR(i_actual.z, i_expected.z, 1e-6f);
		}

		void CheckOverlaps(const std::initializer_list<sOverlapCase> i_cases)
		{
			for (const sOverlapCase& c : i_cases)
			{
				SCOPED_TRACE(c.what);
				sOverlap overlap;
				// A depth that no case expects, so a write on a miss can be seen.
				overlap.penetrationDepth = -1.0f;
				const bool overlaps = Collision::ComputeOverlap(c.a, c.b, overlap);
				// Must stop here on a mismatch, since the lines below read the expected value,
				// which may be empty. The rest of the table is then skipped.
				ASSERT_EQ(overlaps, c.expected.has_value());
				if (overlaps)
				{
					ExpectNear(overlap.normal, c.expected->normal);
					EXPECT_NEAR(overlap.penetrationDepth, c.expected->depth, 1e-6f);
				}
				else
				{
					EXPECT_EQ(overlap.penetrationDepth, -1.0f) << "written only on an overlap";
				}
			}
		}

		const sVec3 Unit{1, 1, 1};
	}

	TEST(GeometryTest, BoxesSeparateAlongTheAxisOfLeastOverlapWithTiesToTheEarlierAxis)
	{
		// The overlap on an axis is the sum of the half extents minus the distance of the centers.
		// At (1.5, 1.5, 0) that is 2 - 1.5 = 0.5 on x and on y, and the tie goes to x. A gap of
		// 0.0005 is inside the slop and counts as touching, with the depth held at 0; a gap of
		// 0.002 does not.
		CheckOverlaps({
			{"x and y equal: x", Box({1.5f, 1.5f, 0}, Unit), Box({}, Unit), sExpectedOverlap{{1, 0, 0}, 0.5f}},
			{"y and z equal: y", Box({0, 1.5f, 1.5f}, Unit), Box({}, Unit), sExpectedOverlap{{0, 1, 0}, 0.5f}},
			{"x and z equal: x", Box({-1.5f, 0, -1.5f}, Unit), Box({}, Unit), sExpectedOverlap{{-1, 0, 0}, 0.5f}},
			{"z least", Box({0.25f, -0.5f, -1.75f}, Unit), Box({}, Unit), sExpectedOverlap{{0, 0, -1}, 0.25f}},
			{"the same center: +x", Box({2, 2, 2}, Unit), Box({2, 2, 2}, Unit), sExpectedOverlap{{1, 0, 0}, 2.0f}},
			{"sunk 0.25 into the top of a wide box", Box({3, 1.25f, 0}, {0.5f, 0.5f, 0.5f}), Box({}, {10, 1, 10}),
				sExpectedOverlap{{0, 1, 0}, 0.25f}},
			{"a gap inside the slop touches at depth 0", Box({2.0005f, 0.5f, 0}, Unit), Box({}, Unit),
				sExpectedOverlap{{1, 0, 0}, 0.0f}},
			{"a gap beyond the slop", Box({2.002f, 0.5f, 0}, Unit), Box({}, Unit), std::nullopt},
			{"apart along z only", Box({0, 0, -2.01f}, Unit), Box({}, Unit), std::nullopt},
		});
	}

	TEST(GeometryTest, SpheresSeparateAlongTheLineOfTheirCenters)
	{
		// Equal or nearly equal centers give no usable direction, so up is taken. In the diagonal
		// case the centers are 1 apart and the radii add up to 1.5, leaving 0.5. At (0.8, 0.8, 0)
		// the distance is about 1.13, more than the radii's sum of 1. The last case has bounding
		// boxes smaller than the spheres on purpose: boxes that are apart rule out an overlap
		// whatever the radii say.
		CheckOverlaps({
			{"the same center: up, by the sum of the radii", Sphere({1, 2, 3}, 0.5f), Sphere({1, 2, 3}, 0.75f),
				sExpectedOverlap{{0, 1, 0}, 1.25f}},
			{"centers nearer than the minimum distance", Sphere({1e-7f, 0, 0}, 0.5f), Sphere({}, 0.5f),
				sExpectedOverlap{{0, 1, 0}, 1.0f}},
			{"along -x", Sphere({-1, 0, 0}, 0.5f), Sphere({}, 0.75f), sExpectedOverlap{{-1, 0, 0}, 0.25f}},
			{"a diagonal", Sphere({0.6f, 0.8f, 0}, 1.0f), Sphere({}, 0.5f), sExpectedOverlap{{0.6f, 0.8f, 0}, 0.5f}},
			{"touching inside the slop", Sphere({1.0005f, 0, 0}, 0.5f), Sphere({}, 0.5f),
				sExpectedOverlap{{1, 0, 0}, 0.0f}},
			{"beyond the slop", Sphere({1.002f, 0, 0}, 0.5f), Sphere({}, 0.5f), std::nullopt},
			{"diagonally apart though their boxes overlap", Sphere({0.8f, 0.8f, 0}, 0.5f), Sphere({}, 0.5f),
				std::nullopt},
			{"overlapping, but outside each other's bounding boxes",
				{{0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.5f, eShape::Sphere},
				{{}, {0.1f, 0.1f, 0.1f}, 0.5f, eShape::Sphere}, std::nullopt},
		});
	}

	TEST(GeometryTest, ASphereLeavesABoxThroughTheNearestSurface)
	{
		const sWorldShape box = Box({}, {2, 1, 3});
		// Inside, the way out is the distance to the nearest face plus the radius: from x = 1.5
		// that is 0.5 + 0.25 = 0.75. Outside, it is measured from the closest point of the box:
		// (2.3, 1.4) lies (0.3, 0.4) from the edge at (2, 1), a distance of 0.5, so a radius of
		// 0.6 reaches 0.1 deep along (0.6, 0.8).
		CheckOverlaps({
			{"inside: the face of least overlap, plus the radius", Sphere({1.5f, 0.2f, 0}, 0.25f), box,
				sExpectedOverlap{{1, 0, 0}, 0.75f}},
			{"inside, below the middle", Sphere({0, -0.9f, 0.5f}, 0.25f), box, sExpectedOverlap{{0, -1, 0}, 0.35f}},
			{"at the box's center: y, its least half extent", Sphere({}, 0.5f), box, sExpectedOverlap{{0, 1, 0}, 1.5f}},
			{"the center on a face counts as inside", Sphere({2, 0, 0}, 0.5f), box, sExpectedOverlap{{1, 0, 0}, 0.5f}},
			{"outside a face", Sphere({2.2f, 0, 0}, 0.5f), box, sExpectedOverlap{{1, 0, 0}, 0.3f}},
			{"outside an edge: the diagonal", Sphere({2.3f, 1.4f, 0}, 0.6f), box,
				sExpectedOverlap{{0.6f, 0.8f, 0}, 0.1f}},
			{"near a corner but out of reach", Sphere({2.4f, 1.4f, 0}, 0.5f), box, std::nullopt},
			{"a box against a sphere: the normal turned round", box, Sphere({2.2f, 0, 0}, 0.5f),
				sExpectedOverlap{{-1, 0, 0}, 0.3f}},
		});
		// Calls the sphere and box function directly, sphere first, and expects the same normal as
		// the general entry point gave above.
		Collision::sOverlap direct;
		ASSERT_TRUE(Collision::ComputeSphereBoxOverlap(Sphere({2.3f, 1.4f, 0}, 0.6f), box, direct));
		ExpectNear(direct.normal, {0.6f, 0.8f, 0});
	}

	TEST(GeometryTest, RaysMeetSurfacesFromOutsideUpToAndIncludingTheLimit)
	{
		const sWorldShape box = Box({}, Unit);
		const sWorldShape sphere = Sphere({}, 1.0f);
		const sVec3 down{0, -1, 0};
		// Two components of this size make a direction of length 1, so the distance found is a
		// true length.
		const float diagonal = std::sqrt(0.5f);
		struct sCase
		{
			const char* what;
			sVec3 origin;
			sVec3 direction;
			float limit;
			sWorldShape shape;
			std::optional<sRayHit> expected;
		};
		// A start inside a shape or on its surface is no hit, and the limit itself still counts.
		// From (-2, 2, 0) the diagonal ray reaches x = -1 and y = 1 both after the square root of
		// 2, and the earlier axis gives the normal. A ray parallel to a face and exactly on its
		// bound counts as within it. The grazing ray touches the sphere at (1, 0, 0), 3 below its
		// start.
		const sCase cases[] = {
			{"a box's top face", {0, 1.5f, 0}, down, 0.6f, box, sRayHit{0.5f, {0, 1, 0}}},
			{"a box's top face at exactly the limit", {0, 1.5f, 0}, down, 0.5f, box, sRayHit{0.5f, {0, 1, 0}}},
			{"a box just beyond the limit", {0, 1.5f, 0}, down, 0.4999f, box, std::nullopt},
			{"a box with limit 0", {0, 1.5f, 0}, down, 0.0f, box, std::nullopt},
			{"a box's bottom face from below", {0.5f, -3, 0.5f}, {0, 1, 0}, 10.0f, box, sRayHit{2.0f, {0, -1, 0}}},
			{"from inside a box", {0.5f, 0, 0}, down, 10.0f, box, std::nullopt},
			{"from a box's face", {0, 1, 0}, down, 10.0f, box, std::nullopt},
			{"pointing away from a box", {0, 1.5f, 0}, {0, 1, 0}, 10.0f, box, std::nullopt},
			{"parallel, on the bound", {1, 5, -1}, down, 10.0f, box, sRayHit{4.0f, {0, 1, 0}}},
			{"parallel, just off the bound", {1.0001f, 5, 0}, down, 10.0f, box, std::nullopt},
			{"parallel, just off the other bound", {0, 5, -1.0001f}, down, 10.0f, box, std::nullopt},
			{"across an edge: x before y", {-2, 2, 0}, {diagonal, -diagonal, 0}, 10.0f, box,
				sRayHit{std::sqrt(2.0f), {-1, 0, 0}}},
			{"across an edge: y before z", {0, -2, 2}, {0, diagonal, -diagonal}, 10.0f, box,
				sRayHit{std::sqrt(2.0f), {0, -1, 0}}},
			{"a sphere from above", {0, 3, 0}, down, 10.0f, sphere, sRayHit{2.0f, {0, 1, 0}}},
			{"a sphere at exactly the limit", {0, 3, 0}, down, 2.0f, sphere, sRayHit{2.0f, {0, 1, 0}}},
			{"a sphere just beyond the limit", {0, 3, 0}, down, 1.999f, sphere, std::nullopt},
			{"a sphere with limit 0", {0, 3, 0}, down, 0.0f, sphere, std::nullopt},
			{"from inside a sphere", {0, 0.5f, 0}, down, 10.0f, sphere, std::nullopt},
			{"from a sphere's surface", {0, 1, 0}, down, 10.0f, sphere, std::nullopt},
			{"pointing away from a sphere", {0, 3, 0}, {0, 1, 0}, 10.0f, sphere, std::nullopt},
			{"passing a sphere by", {1.01f, 3, 0}, down, 10.0f, sphere, std::nullopt},
			{"grazing a sphere", {1, 3, 0}, down, 10.0f, sphere, sRayHit{3.0f, {1, 0, 0}}},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			// No real hit has a negative distance, so this value shows whether a miss left the
			// output alone.
			sRayHit hit{-1.0f, {}};
			const bool isHit = Collision::IntersectRay(c.origin, c.direction, c.limit, c.shape, hit);
			ASSERT_EQ(isHit, c.expected.has_value());
			if (isHit)
			{
				EXPECT_NEAR(hit.distance, c.expected->distance, 1e-5f);
				ExpectNear(hit.normal, c.expected->normal);
			}
			else
			{
				EXPECT_EQ(hit.distance, -1.0f) << "written only on a hit";
			}
		}
	}
}
