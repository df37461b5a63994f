/*
 * Checks the vector, quaternion and matrix functions against values worked by hand and against
 * plain helpers written here, so that the library's arithmetic is not its own judge. Matrices are
 * column-major and act on column vectors. Values that must be exact are compared with a tolerance
 * of 0, and longer chains of arithmetic get 1e-5.
 */
#include <Math/sMatrix4.h>
#include <Math/sQuaternion.h>
#include <Math/sVec3.h>

#include "ExpectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace brenvik
{
	namespace
	{
		using Math::sMatrix4;
		using Math::sQuaternion;
		using Math::sVec3;

		constexpr float Tolerance = 1e-6f;

		// The type comes from the actual value alone, so the expected one can be a braced list.
		// The call inside must be qualified, because this template hides the three-argument
		// functions of the same name.
		template <typename t> void ExpectNear(const t& i_actual, const t& i_expected)
		{
			Testing::ExpectNear(i_actual, i_expected, Tolerance);
		}

		// The reference to an array of 16 makes a list of any other length fail to compile. A
		// tolerance of 0 asks for equal values.
		void ExpectElements(const sMatrix4& i_actual, const float (&i_expected)[16], const float i_tolerance)
		{
			for (int k = 0; k < 16; ++k)
			{
				EXPECT_NEAR(i_actual.elements[k], i_expected[k], i_tolerance) << "element " << k;
			}
		}

		// Read in the shaders' convention: element k is column k / 4, row k % 4.
		float At(const sMatrix4& i_matrix, const int i_row, const int i_column)
		{
			// Row 1 of column 3 is element 13, which holds the y translation of a rigid transform.
			return i_matrix.elements[i_column * 4 + i_row];
		}

		// With column vectors the right matrix acts first, so Multiply(worldToCamera,
		// cameraToWorld) goes to world space and back.
		sMatrix4 Multiply(const sMatrix4& i_left, const sMatrix4& i_right)
		{
			sMatrix4 product;
			for (int column = 0; column < 4; ++column)
			{
				for (int row = 0; row < 4; ++row)
				{
					float sum = 0.0f;
					for (int k = 0; k < 4; ++k)
					{
						sum += At(i_left, row, k) * At(i_right, k, column);
					}
					product.elements[column * 4 + row] = sum;
				}
			}
			return product;
		}

		struct sHomogeneous
		{
			float x, y, z, w;
		};

		// Keeps w, which the projection test needs for its divide.
		sHomogeneous Transform(const sMatrix4& i_matrix, const sHomogeneous& i_point)
		{
			const float in[4] = {i_point.x, i_point.y, i_point.z, i_point.w};
			float out[4] = {};
			for (int row = 0; row < 4; ++row)
			{
				for (int column = 0; column < 4; ++column)
				{
					out[row] += At(i_matrix, row, column) * in[column];
				}
			}
			return {out[0], out[1], out[2], out[3]};
		}

		// A w of 1 lets the translation count. The resulting w is dropped without a divide, so
		// this suits only matrices whose bottom row is 0, 0, 0, 1.
		sVec3 TransformPoint(const sMatrix4& i_matrix, const sVec3& i_point)
		{
			const sHomogeneous result = Transform(i_matrix, {i_point.x, i_point.y, i_point.z, 1.0f});
			return {result.x, result.y, result.z};
		}

		constexpr float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		constexpr float QuarterTurn = std::numbers::pi_v<float> * 0.5f;
	}

	TEST(Math, DefaultsAreTheZeroVectorAndIdentities)
	{
		const sVec3 vector;
		ExpectNear(vector, {0, 0, 0});
		const sQuaternion orientation;
		EXPECT_EQ(orientation.w, 1.0f);
		EXPECT_EQ(orientation.x, 0.0f);
		EXPECT_EQ(orientation.y, 0.0f);
		EXPECT_EQ(orientation.z, 0.0f);
		ExpectElements(sMatrix4{}, Identity, 0.0f);
	}

	TEST(Math, VectorOperationsAreComponentWiseAndCrossIsRightHanded)
	{
		const sVec3 a{1, 2, 3};
		const sVec3 b{4, -5, 6};
		ExpectNear(a + b, {5, -3, 9});
		ExpectNear(a - b, {-3, 7, -3});
		ExpectNear(a * -2.0f, {-2, -4, -6});
		// The dot product is 4 - 10 + 18 = 12. The cross product below has x = 2 * 6 - 3 * -5 =
		// 27, y = 3 * 4 - 1 * 6 = 6 and z = 1 * -5 - 2 * 4 = -13.
		EXPECT_EQ(Math::Dot(a, b), 12.0f);
		ExpectNear(Math::Cross(a, b), {27, 6, -13});
		ExpectNear(Math::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
		ExpectNear(Math::Cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
	}

	TEST(Math, QuaternionProductMatchesKnownValuesAndDependsOnOrder)
	{
		struct sCase
		{
			sQuaternion left, right, product;
		};
		// Components are listed as w, x, y, z, so each unit has its 1 after a zero w.
		const sQuaternion i{0, 1, 0, 0};
		const sQuaternion j{0, 0, 1, 0};
		const sQuaternion k{0, 0, 0, 1};
		const sQuaternion q{1, 2, 3, 4};
		// For q * {5, 6, 7, 8}, w is 5 - 12 - 21 - 32 = -60 in either order. The x part is 6 + 10
		// + 24 - 28 = 12 one way and 10 + 6 + 28 - 24 = 20 the other, because the cross product
		// changes sign.
		const sCase cases[] = {
			{i, j, k},
			{j, i, {0, 0, 0, -1}},
			{j, k, i},
			{k, j, {0, -1, 0, 0}},
			{k, i, j},
			{i, k, {0, 0, -1, 0}},
			{i, i, {-1, 0, 0, 0}},
			{sQuaternion{}, q, q},
			{q, sQuaternion{}, q},
			{q, {5, 6, 7, 8}, {-60, 12, 30, 24}},
			{{5, 6, 7, 8}, q, {-60, 20, 14, 32}},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(testing::Message()
				<< "(" << c.left.w << ", " << c.left.x << ", " << c.left.y << ", " << c.left.z << ") * (" << c.right.w
				<< ", " << c.right.x << ", " << c.right.y << ", " << c.right.z << ")");
			ExpectNear(c.left * c.right, c.product);
		}
	}

	TEST(Math, NormalizeScalesToUnitLengthKeepingDirectionAndSign)
	{
		struct sCase
		{
			sQuaternion input, expected;
		};
		// The squares 1 + 4 + 9 + 16 add up to 30.
		const float r = 1.0f / std::sqrt(30.0f);
		// The second case has length 5 and keeps its negative w: flipping the sign would give the
		// same rotation but fail here.
		const sCase cases[] = {
			{{1, 2, 3, 4}, {r, 2 * r, 3 * r, 4 * r}},
			{{-3, 0, 4, 0}, {-0.6f, 0, 0.8f, 0}},
			{{0, 0, 0, 2}, {0, 0, 0, 1}},
			{{0.5f, 0, 0, 0}, {1, 0, 0, 0}},
		};
		for (const sCase& c : cases)
		{
			ExpectNear(Math::Normalize(c.input), c.expected);
		}
	}

	TEST(Math, IdentityOrientationAtAPositionIsAPureTranslation)
	{
		// The translation sits in elements 12 to 14, the last column.
		const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
		ExpectElements(Math::MakeRigidTransform(sQuaternion{}, {1, 2, 3}), expected, 0.0f);
	}

	TEST(Math, QuarterTurnsRotateTheAxesRightHandedThenTranslate)
	{
		struct sCase
		{
			sVec3 axis, from, to;
		};
		// The first three cases go round the axes in order, x to y, y to z and z to x. The last
		// turns about negative z, so x goes to negative y.
		const sCase cases[] = {
			{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
			{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
			{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
			{{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
		};
		const sVec3 position{10, 20, 30};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z);
			const sQuaternion rotation = Math::MakeRotation(QuarterTurn, c.axis);
			const sMatrix4 transform = Math::MakeRigidTransform(rotation, position);
			// The first case gives (10, 21, 30). Translating before turning would give (-20, 11,
			// 30) instead.
			ExpectNear(TransformPoint(transform, c.from), position + c.to);
			// Elements 3, 7, 11 and 15 are the bottom row, which must be exact for w to stay 1.
			EXPECT_EQ(transform.elements[3], 0.0f);
			EXPECT_EQ(transform.elements[7], 0.0f);
			EXPECT_EQ(transform.elements[11], 0.0f);
			EXPECT_EQ(transform.elements[15], 1.0f);
		}
	}

	TEST(Math, RotationQuaternionHoldsTheHalfAngle)
	{
		// A quarter turn stores the cosine and sine of 45 degrees, both the square root of one
		// half.
		const float halfTurnSine = std::sqrt(0.5f);
		ExpectNear(Math::MakeRotation(QuarterTurn, {0, 0, 1}), {halfTurnSine, 0, 0, halfTurnSine});
		ExpectNear(Math::MakeRotation(0.0f, {0, 1, 0}), sQuaternion{});
		// A full turn is the identity rotation with the opposite sign.
		ExpectNear(Math::MakeRotation(4.0f * QuarterTurn, {1, 0, 0}), {-1, 0, 0, 0});
	}

	TEST(Math, InvertedRigidTransformUndoesTheOriginal)
	{
		const sVec3 axis{1.0f / std::sqrt(14.0f), 2.0f / std::sqrt(14.0f), 3.0f / std::sqrt(14.0f)};
		// Two turns about different axes give an orientation with no convenient zeros. Normalizing
		// takes out the rounding of the product, so that the matrix made from it carries no scale.
		const sQuaternion orientation =
			Math::Normalize(Math::MakeRotation(0.7f, axis) * Math::MakeRotation(-2.0f, {0, 1, 0}));
		const sMatrix4 cameraToWorld = Math::MakeRigidTransform(orientation, {4, -5, 6});
		const sMatrix4 worldToCamera = Math::InvertRigidTransform(cameraToWorld);
		ExpectElements(Multiply(worldToCamera, cameraToWorld), Identity, 1e-5f);
		// The camera's own position is the origin of camera space.
		ExpectNear(TransformPoint(worldToCamera, {4, -5, 6}), {0, 0, 0});
	}

	TEST(Math, PerspectiveProjectionHasItsElementsAndMapsTheViewVolume)
	{
		// A right-angled field of view has a scale of exactly 1.
		const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.5f, -1, 0, 0, -1.5f, 0};
		// With an aspect ratio of 2 the x scale is 1 / 2. Element 10 is 3 / (1 - 3) = -1.5 and
		// element 14 is 1 * 3 / (1 - 3) = -1.5, while the -1 in element 11 copies -z into w.
		ExpectElements(Math::MakePerspectiveProjection(QuarterTurn, 2.0f, 1.0f, 3.0f), expected, Tolerance);

		struct sCase
		{
			float nearDistance, farDistance;
		};
		const float fieldOfView = std::numbers::pi_v<float> / 3.0f;
		const float aspectRatio = 16.0f / 9.0f;
		for (const sCase c : {sCase{0.1f, 100.0f}, sCase{1.0f, 10.0f}, sCase{2.0f, 2.5f}})
		{
			SCOPED_TRACE(testing::Message() << "near " << c.nearDistance << ", far " << c.farDistance);
			const sMatrix4 projection =
				Math::MakePerspectiveProjection(fieldOfView, aspectRatio, c.nearDistance, c.farDistance);
			const sHomogeneous nearPoint = Transform(projection, {0, 0, -c.nearDistance, 1});
			const sHomogeneous farPoint = Transform(projection, {0, 0, -c.farDistance, 1});
			// Depth runs from 0 at the near plane to 1 at the far plane, not from -1. With near 1
			// and far 3, z = -3 gives 4.5 - 1.5 = 3 over a w of 3, which is 1.
			EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-5f);
			EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
			// The top right corner of the view at any depth lands on the corner of the screen.
			const float distance = 0.5f * (c.nearDistance + c.farDistance);
			const float halfHeight = distance * std::tan(fieldOfView * 0.5f);
			const sHomogeneous corner = Transform(projection, {halfHeight * aspectRatio, halfHeight, -distance, 1});
			EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
			EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
		}
	}
}
