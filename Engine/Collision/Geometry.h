// The collision world's geometry: shapes placed in the world, their overlap with the contact
// slop, and a ray against one shape.
//
// Pure functions of their arguments: they know nothing of colliders, layers or the world, and
// any thread may call them. Boxes are axis-aligned.
#pragma once

#include "sColliderDescription.h"

#include <Math/sVec3.h>

namespace brenvik::Collision
{
	// Shapes closer than this still touch.
	inline constexpr float ContactSlop = 0.001f;
	// Sphere centers nearer than this have no direction between them.
	inline constexpr float MinimumCenterDistance = 0.000001f;
	// A sphere's center this near (squared) to a box counts as inside it.
	inline constexpr float InsideSquaredDistance = 1e-12f;
	// A ray component smaller than this is parallel to the slab.
	inline constexpr float ParallelComponent = 0.000001f;

	// A collider's shape for one update: the owner's position plus the description's center.
	struct sWorldShape
	{
		Math::sVec3 center;
		Math::sVec3 halfExtents;
		float radius = 0.0f;
		eShape shape = eShape::Box;
	};

	struct sOverlap
	{
		// Points from the second shape toward the first.
		Math::sVec3 normal;
		float penetrationDepth = 0.0f;
	};

	struct sRayHit
	{
		float distance = 0.0f;
		// Faces the ray's origin.
		Math::sVec3 normal;
	};

	// Whether i_a and i_b touch (within the slop); o_overlap, pointing from i_b toward i_a, is written only then.
	bool ComputeOverlap(const sWorldShape& i_a, const sWorldShape& i_b, sOverlap& o_overlap);
	// The same for a sphere and a box, the normal pointing from the box toward the sphere.
	bool ComputeSphereBoxOverlap(const sWorldShape& i_sphere, const sWorldShape& i_box, sOverlap& o_overlap);
	// Whether the ray from i_origin along i_unitDirection meets i_shape's surface at a distance up to and including
	// i_maximumDistance; one that starts inside (or on) the shape misses it. o_hit is written only on a hit.
	bool IntersectRay(const Math::sVec3& i_origin, const Math::sVec3& i_unitDirection, float i_maximumDistance,
		const sWorldShape& i_shape, sRayHit& o_hit);
}
