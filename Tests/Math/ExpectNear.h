// Comparisons of the math types within a tolerance, for the math and entity tests.
#pragma once

#include <Math/sMatrix4.h>
#include <Math/sQuaternion.h>
#include <Math/sVec3.h>

#include <gtest/gtest.h>

namespace brenvik::Testing
{
	// The tolerance bounds the error on each axis, not the length of the difference.
	inline void ExpectNear(const Math::sVec3& i_actual, const Math::sVec3& i_expected, const float i_tolerance)
	{
		EXPECT_NEAR(i_actual.x, i_expected.x, i_tolerance);
		EXPECT_NEAR(i_actual.y, i_expected.y, i_tolerance);
		EXPECT_NEAR(i_actual.z, i_expected.z, i_tolerance);
	}

	// Compares component by component, so a quaternion and its negative count as different
	// although they turn alike.
	inline void ExpectNear(
		const Math::sQuaternion& i_actual, const Math::sQuaternion& i_expected, const float i_tolerance)
	{
		EXPECT_NEAR(i_actual.w, i_expected.w, i_tolerance);
		EXPECT_NEAR(i_actual.x, i_expected.x, i_tolerance);
		EXPECT_NEAR(i_actual.y, i_expected.y, i_tolerance);
		EXPECT_NEAR(i_actual.z, i_expected.z, i_tolerance);
	}

	// A failure names the flat index: in the column-major order the math tests read, element 13 is
	// column 3, row 1.
	inline void ExpectNear(const Math::sMatrix4& i_actual, const Math::sMatrix4& i_expected, const float i_tolerance)
	{
		for (int k = 0; k < 16; ++k)
		{
			EXPECT_NEAR(i_actual.elements[k], i_expected.elements[k], i_tolerance) << "element " << k;
		}
	}
}
