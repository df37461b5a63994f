/*
 * Finds the nearest collider that a ray meets by walking the whole world list once. Each accepted
 * hit shortens the distance allowed to the next test, so the last one accepted is the nearest. The
 * world is only read, and o_hit is written only when true is returned.
 */
#include "Collision.h"

#include "cCollider.h"
#include "World.h"

#include <Platform/Log.h>

#include <cmath>

namespace brenvik::Collision
{
	namespace
	{
		bool CanBeHit(const cCollider& i_collider, const uint32_t i_layerMask)
		{
			const uint8_t layer = i_collider.description.layer;
			// The layer < 32 test must precede the shift, since shifting a 32-bit mask by 32 or
			// more is undefined. A mask of 8 admits only layer 3: (8 >> 3) & 1 is 1.
			return i_collider.isEnabled && IsHeldByGame(i_collider) && layer < 32 &&
				((i_layerMask >> layer) & 1u) != 0 && !HasFlags(i_collider.description, eColliderFlags::Trigger);
		}
	}

	bool Raycast(const Math::sVec3& i_origin, const Math::sVec3& i_direction, const float i_maximumDistance,
		sRaycastHit& o_hit, const uint32_t i_layerMask)
	{
		if (!s_isInitialized)
		{
			return false;
		}
		// In double, so that a very long or very short direction neither overflows nor underflows.
		const double x = i_direction.x;
		const double y = i_direction.y;
		const double z = i_direction.z;
		const double length = std::sqrt(x * x + y * y + z * z);
		if (!(length > 0.0) || std::isinf(length))
		{
			Log::WriteError("Collision::Raycast() was called with a direction of zero length (nothing can be hit)");
			return false;
		}
		// Negated so that a NaN distance is refused too.
		if (!(i_maximumDistance >= 0.0f))
		{
			return false;
		}
		const double reciprocal = 1.0 / length;
		const Math::sVec3 direction{
			static_cast<float>(x * reciprocal), static_cast<float>(y * reciprocal), static_cast<float>(z * reciprocal)};
		float bestDistance = i_maximumDistance;
		cCollider* bestCollider = nullptr;
		Math::sVec3 bestNormal;
		for (cCollider* const collider : s_colliders)
		{
			sRayHit hit;
			// PlaceShape reads the owner, so CanBeHit goes first and keeps a released collider's
			// owner from being touched.
			if (CanBeHit(*collider, i_layerMask) &&
				IntersectRay(i_origin, direction, bestDistance, PlaceShape(*collider), hit))
			{
				bestDistance = hit.distance;
				bestCollider = collider;
				bestNormal = hit.normal;
			}
		}
		if (bestCollider == nullptr)
		{
			return false;
		}
		o_hit.collider = bestCollider;
		o_hit.point = i_origin + direction * bestDistance;
		o_hit.normal = bestNormal;
		o_hit.distance = bestDistance;
		return true;
	}
}
