// Math::sMatrix4: a 4x4 transform of column vectors (M * p), stored column by column.
//
// Element k lies in column k / 4, row k % 4; a rigid transform keeps its rotation in elements
// 0-2, 4-6, 8-10 and its translation in 12-14. These sixteen floats, in this order and with no
// padding, are exactly what the uniform blocks hand to the shaders. The default is the identity.
// Builds rigid transforms and the camera projection; does not multiply or invert general
// matrices, and does not allocate. Pure value operations: any thread may call them.
#pragma once

#include "sQuaternion.h"
#include "sVec3.h"

#include <type_traits>

namespace brenvik::Math
{
	struct sMatrix4
	{
		float elements[16] = {
			1.0f, 0.0f, 0.0f, 0.0f, //
			0.0f, 1.0f, 0.0f, 0.0f, //
			0.0f, 0.0f, 1.0f, 0.0f, //
			0.0f, 0.0f, 0.0f, 1.0f, //
		};
	};
	static_assert(
		sizeof(sMatrix4) == 64 && std::is_standard_layout_v<sMatrix4> && std::is_trivially_copyable_v<sMatrix4>);

	// The local-to-world transform that rotates by i_orientation (of unit length) and then moves to i_position.
	sMatrix4 MakeRigidTransform(const sQuaternion& i_orientation, const sVec3& i_position);
	// The inverse of a rotation-and-translation transform (transposed rotation, translation -R^T t);
	// any other matrix gives a meaningless result.
	sMatrix4 InvertRigidTransform(const sMatrix4& i_cameraToWorld);
	// Camera space (looking along -z) to clip space with depth 0 at the near plane and 1 at the far
	// plane after the divide by w. The field of view is vertical, in radians; aspect is width / height;
	// both distances positive and different.
	sMatrix4 MakePerspectiveProjection(
		float i_verticalFieldOfView, float i_aspectRatio, float i_nearPlaneDistance, float i_farPlaneDistance);
}
