/*
 * Scales a quaternion to unit length and builds one from an axis and an angle.
 */
#include "sQuaternion.h"

#include <cmath>

namespace brenvik::Math
{
	sQuaternion Normalize(const sQuaternion& i_quaternion)
	{
		const sQuaternion& q = i_quaternion;
		// A zero quaternion would make this infinite and every component of the result NaN.
		const float inverseLength = 1.0f / std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
		return {q.w * inverseLength, q.x * inverseLength, q.y * inverseLength, q.z * inverseLength};
	}

	sQuaternion MakeRotation(const float i_angleInRadians, const sVec3& i_unitAxis)
	{
		// Half, because a turn by pi is stored as w = 0 with the axis itself as x, y, z.
		const float halfAngle = i_angleInRadians * 0.5f;
		const float sine = std::sin(halfAngle);
		return {std::cos(halfAngle), sine * i_unitAxis.x, sine * i_unitAxis.y, sine * i_unitAxis.z};
	}
}
