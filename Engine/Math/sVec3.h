// Math::sVec3: a point or direction in three dimensions, and the few operations on it.
//
// A plain record of three floats with no padding, so its bytes can be copied as they are into
// uniform blocks and file formats. Does not normalise, compare or allocate. Pure value
// operations: any thread may call them.
#pragma once

#include <type_traits>

namespace brenvik::Math
{
	struct sVec3
	{
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;
	};
	static_assert(sizeof(sVec3) == 12 && std::is_standard_layout_v<sVec3> && std::is_trivially_copyable_v<sVec3>);

	// Component-wise sum.
	constexpr sVec3 operator+(const sVec3& i_left, const sVec3& i_right)
	{
		return {i_left.x + i_right.x, i_left.y + i_right.y, i_left.z + i_right.z};
	}
	// Component-wise difference.
	constexpr sVec3 operator-(const sVec3& i_left, const sVec3& i_right)
	{
		return {i_left.x - i_right.x, i_left.y - i_right.y, i_left.z - i_right.z};
	}
	// Every component scaled by i_factor.
	constexpr sVec3 operator*(const sVec3& i_vector, const float i_factor)
	{
		return {i_vector.x * i_factor, i_vector.y * i_factor, i_vector.z * i_factor};
	}
	// The scalar product.
	constexpr float Dot(const sVec3& i_left, const sVec3& i_right)
	{
		return i_left.x * i_right.x + i_left.y * i_right.y + i_left.z * i_right.z;
	}
	// The right-handed vector product: Cross(x, y) is z.
	constexpr sVec3 Cross(const sVec3& i_left, const sVec3& i_right)
	{
		return {i_left.y * i_right.z - i_left.z * i_right.y, i_left.z * i_right.x - i_left.x * i_right.z,
			i_left.x * i_right.y - i_left.y * i_right.x};
	}
}
