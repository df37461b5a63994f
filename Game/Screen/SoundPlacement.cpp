/*
 * Takes the sound into camera space, sizes the view at the sound's depth, then turns the distance
 * outside that view into gain and the sideways offset into pan.
 */
#include "SoundPlacement.h"

#include <Math/sMatrix4.h>

#include <algorithm>
#include <cmath>

namespace brenvik
{
	namespace
	{
		Math::sVec3 ToCameraSpace(const sCamera& i_camera, const Math::sVec3& i_position)
		{
			const Math::sMatrix4 view =
				Math::InvertRigidTransform(Math::MakeRigidTransform(i_camera.orientation, i_camera.position));
			const float* const e = view.elements;
			const Math::sVec3& p = i_position;
			// The elements lie column by column: 12 to 14 are the translation, added whole because
			// the position is a point.
			return {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
				e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]};
		}

		float BeyondEdge(const float i_offset, const float i_halfExtent)
		{
			return std::max(std::fabs(i_offset) - i_halfExtent, 0.0f);
		}
	}

	Audio::sPlacement PlaceSound(const sCamera& i_camera, const Math::sVec3& i_position)
	{
		const Math::sVec3 seen = ToCameraSpace(i_camera, i_position);
		// A sound behind the camera counts as at the near plane, where the view is narrowest.
		const float depth = std::max(-seen.z, i_camera.nearPlaneDistance);
		// Keeps the half width above zero, as the pan divides by it.
		const float aspect = i_camera.aspectRatio > 0.0f ? i_camera.aspectRatio : 1.0f;
		const float halfHeight = depth * std::tan(i_camera.verticalFieldOfView * 0.5f);
		const float halfWidth = halfHeight * aspect;
		const float beyond = std::hypot(BeyondEdge(seen.x, halfWidth), BeyondEdge(seen.y, halfHeight));
		Audio::sPlacement placement;
		// 5 units beyond the edge give 1 - 5/15, about 0.67; from 15 on the gain stays 0.
		placement.gain = std::max(1.0f - beyond / SoundFadeDistance, 0.0f);
		placement.pan = std::clamp(seen.x / halfWidth, -1.0f, 1.0f);
		return placement;
	}
}
