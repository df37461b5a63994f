/*
 * Answers two questions about spheres and axis-aligned boxes: how far two shapes overlap, and
 * where a ray first enters one. Overlap tests reject by bounds first, then choose a routine by the
 * pair of shapes; ray tests choose by the single shape. An overlap normal points from the second
 * shape towards the first, the way the first must move to get free. Shapes within ContactSlop of
 * touching still count as overlapping, with a depth of 0. The functions keep no state, and the
 * outputs are meaningful only when true is returned.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace brenvik::Collision
{
	namespace
	{
		float& Component(Math::sVec3& io_vector, const int i_axis)
		{
			return i_axis == 0 ? io_vector.x : (i_axis == 1 ? io_vector.y : io_vector.z);
		}

		float Component(const Math::sVec3& i_vector, const int i_axis)
		{
			return i_axis == 0 ? i_vector.x : (i_axis == 1 ? i_vector.y : i_vector.z);
		}

		Math::sVec3 Absolute(const Math::sVec3& i_vector)
		{
			return {std::fabs(i_vector.x), std::fabs(i_vector.y), std::fabs(i_vector.z)};
		}

		// The axis of the smallest overlap; a tie keeps the earlier axis (x, then y, then z).
		int FindLeastOverlapAxis(const Math::sVec3& i_overlap)
		{
			int axis = 0;
			if (i_overlap.y < i_overlap.x)
			{
				axis = 1;
			}
			// Compares z with the smaller of x and y: overlaps of 0.5, 0.2 and 0.3 pick y, since
			// 0.3 is not below 0.2.
			if (i_overlap.z < Component(i_overlap, axis))
			{
				axis = 2;
			}
			return axis;
		}

		// +1 along i_axis when i_side is 0 or more, else -1.
		Math::sVec3 MakeAxisNormal(const int i_axis, const float i_side)
		{
			Math::sVec3 normal;
			// Just one component is written, so a unit normal depends on sVec3 starting out as
			// zero.
			Component(normal, i_axis) = i_side >= 0.0f ? 1.0f : -1.0f;
			return normal;
		}

		Math::sVec3 Divide(const Math::sVec3& i_vector, const float i_divisor)
		{
			return {i_vector.x / i_divisor, i_vector.y / i_divisor, i_vector.z / i_divisor};
		}

		// A gap on any single axis proves the shapes apart. Spheres are tested by their half
		// extents too, so those must be no smaller than the radius or real contacts would be
		// rejected here.
		bool AreBoundsApart(const sWorldShape& i_a, const sWorldShape& i_b)
		{
			const Math::sVec3 distance = Absolute(i_a.center - i_b.center);
			const Math::sVec3 reach = i_a.halfExtents + i_b.halfExtents;
			return distance.x > reach.x + ContactSlop || distance.y > reach.y + ContactSlop ||
				distance.z > reach.z + ContactSlop;
		}

		bool ComputeSphereSphereOverlap(const sWorldShape& i_a, const sWorldShape& i_b, sOverlap& o_overlap)
		{
			const Math::sVec3 delta = i_a.center - i_b.center;
			const float reach = i_a.radius + i_b.radius;
			const float squaredDistance = Math::Dot(delta, delta);
			if (squaredDistance > (reach + ContactSlop) * (reach + ContactSlop))
			{
				return false;
			}
			const float distance = std::sqrt(squaredDistance);
			// Nearly coincident centers give no usable direction and would divide by almost zero,
			// so straight up is used instead.
			o_overlap.normal =
				distance > MinimumCenterDistance ? Divide(delta, distance) : Math::sVec3{0.0f, 1.0f, 0.0f};
			// Inside the slop the distance can exceed the reach, hence the floor of 0. Two spheres
			// of radius 1 with centers 1.5 apart have a depth of 0.5.
			o_overlap.penetrationDepth = std::max(0.0f, reach - distance);
			return true;
		}

		bool ComputeBoxBoxOverlap(const sWorldShape& i_a, const sWorldShape& i_b, sOverlap& o_overlap)
		{
			const Math::sVec3 delta = i_a.center - i_b.center;
			const Math::sVec3 overlap = (i_a.halfExtents + i_b.halfExtents) - Absolute(delta);
			// The least overlap is the shortest way out. For two boxes of half extent 1 whose
			// centers differ by (1.5, 0.2, 0), the overlaps are 0.5, 1.8 and 2, so the normal is
			// +x and the depth 0.5.
			const int axis = FindLeastOverlapAxis(overlap);
			const float depth = Component(overlap, axis);
			// A negative overlap is a gap, so this refuses boxes separated by more than the slop.
			if (depth < -ContactSlop)
			{
				return false;
			}
			o_overlap.normal = MakeAxisNormal(axis, Component(delta, axis));
			o_overlap.penetrationDepth = std::max(0.0f, depth);
			return true;
		}
	}

	bool ComputeOverlap(const sWorldShape& i_a, const sWorldShape& i_b, sOverlap& o_overlap)
	{
		if (AreBoundsApart(i_a, i_b))
		{
			return false;
		}
		const bool isSphereA = i_a.shape == eShape::Sphere;
		const bool isSphereB = i_b.shape == eShape::Sphere;
		if (isSphereA && isSphereB)
		{
			return ComputeSphereSphereOverlap(i_a, i_b, o_overlap);
		}
		if (isSphereA)
		{
			return ComputeSphereBoxOverlap(i_a, i_b, o_overlap);
		}
		if (isSphereB)
		{
			if (!ComputeSphereBoxOverlap(i_b, i_a, o_overlap))
			{
				return false;
			}
			// The sphere had to be passed first, so the normal came back pointing from a to b;
			// negating it restores the common direction.
			o_overlap.normal = Math::sVec3{} - o_overlap.normal;
			return true;
		}
		return ComputeBoxBoxOverlap(i_a, i_b, o_overlap);
	}

	bool ComputeSphereBoxOverlap(const sWorldShape& i_sphere, const sWorldShape& i_box, sOverlap& o_overlap)
	{
		const Math::sVec3 lower = i_box.center - i_box.halfExtents;
		const Math::sVec3 upper = i_box.center + i_box.halfExtents;
		// Clamping the center to the box gives the box's closest point. With a box of half extent
		// 1 at the origin and a sphere of radius 0.5 at (1.3, 0, 0), that is (1, 0, 0): distance
		// 0.3, depth 0.2, normal +x.
		const Math::sVec3 nearest{std::clamp(i_sphere.center.x, lower.x, upper.x),
			std::clamp(i_sphere.center.y, lower.y, upper.y), std::clamp(i_sphere.center.z, lower.z, upper.z)};
		const Math::sVec3 delta = i_sphere.center - nearest;
		const float squaredDistance = Math::Dot(delta, delta);
		// With the center in the box, delta is zero and has no direction to normalize, so that
		// case is left to the face search below.
		if (squaredDistance > InsideSquaredDistance)
		{
			const float reach = i_sphere.radius + ContactSlop;
			if (squaredDistance > reach * reach)
			{
				return false;
			}
			const float distance = std::sqrt(squaredDistance);
			o_overlap.normal = Divide(delta, distance);
			o_overlap.penetrationDepth = std::max(0.0f, i_sphere.radius - distance);
			return true;
		}
		// The center is inside: out through the nearest face.
		const Math::sVec3 offset = i_sphere.center - i_box.center;
		const Math::sVec3 overlap = i_box.halfExtents - Absolute(offset);
		const int axis = FindLeastOverlapAxis(overlap);
		o_overlap.normal = MakeAxisNormal(axis, Component(offset, axis));
		// The center has to reach the face and then go a further radius. In the same box, a center
		// at x = 0.8 gives 0.2 + 0.5 = 0.7, which moves it to 1.5. The floor of 0 covers a center
		// lying a hair outside the face.
		o_overlap.penetrationDepth = std::max(0.0f, Component(overlap, axis)) + i_sphere.radius;
		return true;
	}

	namespace
	{
		// Solves t * t + 2 * b * t + c = 0 for the distance t, a form that holds only for a unit
		// direction. From (0, 0, -5) along +z towards a unit sphere at the origin, c is 24, b is
		// -5 and the discriminant 1, so t is 4 and the normal (0, 0, -1).
		bool IntersectRaySphere(const Math::sVec3& i_origin, const Math::sVec3& i_direction,
			const float i_maximumDistance, const sWorldShape& i_sphere, sRayHit& o_hit)
		{
			const Math::sVec3 fromCenter = i_origin - i_sphere.center;
			const float c = Math::Dot(fromCenter, fromCenter) - i_sphere.radius * i_sphere.radius;
			// The origin is inside the sphere or on its surface, which counts as a miss.
			if (c <= 0.0f)
			{
				return false;
			}
			const float b = Math::Dot(fromCenter, i_direction);
			// The origin is outside and the ray leads away from the center, so it can't reach the
			// sphere.
			if (b > 0.0f)
			{
				return false;
			}
			const float discriminant = b * b - c;
			if (discriminant < 0.0f)
			{
				return false;
			}
			// The smaller root is the entry point; the larger one would be the exit.
			const float t = -b - std::sqrt(discriminant);
			if (t > i_maximumDistance)
			{
				return false;
			}
			o_hit.distance = std::max(0.0f, t);
			o_hit.normal = ((i_origin + i_direction * t) - i_sphere.center) * (1.0f / i_sphere.radius);
			return true;
		}

		// Cuts the ray down to the stretch that lies between the box's two planes on all three
		// axes. From (-3, 0, 0) along +x towards a box of half extent 1 at the origin, x gives 2
		// to 4, so the hit is at 2 with normal -x.
		bool IntersectRayBox(const Math::sVec3& i_origin, const Math::sVec3& i_direction, const float i_maximumDistance,
			const sWorldShape& i_box, sRayHit& o_hit)
		{
			const Math::sVec3 lower = i_box.center - i_box.halfExtents;
			const Math::sVec3 upper = i_box.center + i_box.halfExtents;
			float nearDistance = 0.0f;
			// Starting from the maximum distance makes a box beyond the range fail the same
			// near-against-far test as one the ray passes by.
			float farDistance = i_maximumDistance;
			int entryAxis = -1;
			for (int axis = 0; axis < 3; ++axis)
			{
				const float origin = Component(i_origin, axis);
				const float direction = Component(i_direction, axis);
				// Dividing by a component this small would be useless, so the origin must already
				// lie between this axis's planes.
				if (std::fabs(direction) < ParallelComponent)
				{
					if (origin < Component(lower, axis) || origin > Component(upper, axis))
					{
						return false;
					}
					continue;
				}
				const float reciprocal = 1.0f / direction;
				float entry = (Component(lower, axis) - origin) * reciprocal;
				float exit = (Component(upper, axis) - origin) * reciprocal;
				// A ray running in the negative direction meets the upper plane first.
				if (entry > exit)
				{
					std::swap(entry, exit);
				}
				if (entry > nearDistance)
				{
					nearDistance = entry;
					entryAxis = axis;
				}
				farDistance = std::min(farDistance, exit);
				if (nearDistance > farDistance)
				{
					return false;
				}
			}
			// No entry lay ahead of the origin, so the ray starts inside the box or on its
			// surface, and that is a miss.
			if (entryAxis < 0)
			{
				return false;
			}
			o_hit.distance = nearDistance;
			o_hit.normal = MakeAxisNormal(entryAxis, -Component(i_direction, entryAxis));
			return true;
		}
	}

	// The direction must have length 1: the sphere's equation assumes it, and the distances of
	// both shapes are measured in multiples of it.
	bool IntersectRay(const Math::sVec3& i_origin, const Math::sVec3& i_unitDirection, const float i_maximumDistance,
		const sWorldShape& i_shape, sRayHit& o_hit)
	{
		return i_shape.shape == eShape::Sphere
			? IntersectRaySphere(i_origin, i_unitDirection, i_maximumDistance, i_shape, o_hit)
			: IntersectRayBox(i_origin, i_unitDirection, i_maximumDistance, i_shape, o_hit);
	}
}
