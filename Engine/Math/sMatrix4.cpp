/*
 * Writes rigid transforms, their inverses and the camera projection element by element. In the
 * braced initialisers each line of four is a column of the matrix, not a row.
 */
#include "sMatrix4.h"

#include <cmath>

namespace brenvik::Math
{
	// The formula gives a pure rotation only for a unit quaternion. A quarter turn about z (w = z
	// = 0.7071) makes the first column (0, 1, 0), so x turns into y.
	sMatrix4 MakeRigidTransform(const sQuaternion& i_orientation, const sVec3& i_position)
	{
		const float w = i_orientation.w;
		const float x = i_orientation.x;
		const float y = i_orientation.y;
		const float z = i_orientation.z;
		const sVec3& p = i_position;
		return {{
			1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f, //
			2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f, //
			2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f, //
			p.x, p.y, p.z, 1.0f,                                                                 //
		}};
	}

	sMatrix4 InvertRigidTransform(const sMatrix4& i_cameraToWorld)
	{
		const float* const m = i_cameraToWorld.elements;
		const sVec3 t{m[12], m[13], m[14]};
		// Each row of the transposed rotation is a column of the input.
		const sVec3 column0{m[0], m[1], m[2]};
		const sVec3 column1{m[4], m[5], m[6]};
		const sVec3 column2{m[8], m[9], m[10]};
		return {{
			m[0], m[4], m[8], 0.0f,                                     //
			m[1], m[5], m[9], 0.0f,                                     //
			m[2], m[6], m[10], 0.0f,                                    //
			-Dot(t, column0), -Dot(t, column1), -Dot(t, column2), 1.0f, //
		}};
	}

	sMatrix4 MakePerspectiveProjection(const float i_verticalFieldOfView, const float i_aspectRatio,
		const float i_nearPlaneDistance, const float i_farPlaneDistance)
	{
		const float scale = 1.0f / std::tan(i_verticalFieldOfView * 0.5f);
		const float n = i_nearPlaneDistance;
		const float f = i_farPlaneDistance;
		sMatrix4 projection;
		projection.elements[0] = scale / i_aspectRatio;
		projection.elements[5] = scale;
		// With near 0.1 and far 100 this is about -1.001 and element 14 about -0.1001: z = -0.1
		// gives depth 0, and z = -100 gives 100 / 100 = 1.
		projection.elements[10] = f / (n - f);
		// Puts -z into w, so the divide shrinks things with distance.
		projection.elements[11] = -1.0f;
		projection.elements[14] = n * f / (n - f);
		// Clears the 1 left by the default identity, which would otherwise be added to w.
		projection.elements[15] = 0.0f;
		return projection;
	}
}
