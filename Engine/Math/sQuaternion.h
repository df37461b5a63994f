// Math::sQuaternion: an orientation as a unit quaternion, scalar first (w, x, y, z).
//
// A plain record of four floats with no padding; the default is the identity. Provides the
// Hamilton product, normalisation and the rotation about an axis. Does not check that a
// quaternion is of unit length, and does not interpolate or allocate. Pure value operations:
// any thread may call them.
#pragma once

#include "sVec3.h"

#include <type_traits>

namespace brenvik::Math
{
	struct sQuaternion
	{
		float w = 1.0f;
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;
	};
	static_assert(sizeof(sQuaternion) == 16 && std::is_standard_layout_v<sQuaternion> &&
		std::is_trivially_copyable_v<sQuaternion>);

	// The Hamilton product, i_left applied after i_right: i * j is k, j * i is -k.
	constexpr sQuaternion operator*(const sQuaternion& i_left, const sQuaternion& i_right)
	{
		const sQuaternion& a = i_left;
		const sQuaternion& b = i_right;
		return {a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z), a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
			a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z), a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x)};
	}

	// i_quaternion scaled to unit length; it must not be the zero quaternion.
	sQuaternion Normalize(const sQuaternion& i_quaternion);
	// The rotation by i_angleInRadians about i_unitAxis (taken to be of unit length, not normalised).
	sQuaternion MakeRotation(float i_angleInRadians, const sVec3& i_unitAxis);
}
