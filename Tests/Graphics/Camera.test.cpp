#include "RendererFixture.h"

#include <Graphics/sCamera.h>
#include <Math/sMatrix4.h>

#include <gtest/gtest.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		using CameraProjectionTest = Testing::RendererFixture;

		// The projection's x scale over its y scale: 1 over the aspect it was made with.
		float SubmittedAspect(const sCamera& i_camera)
		{
			i_camera.Submit(0.0f);
			const Math::sMatrix4& projection = Renderer::s_frameBeingFilled->perFrame.projectionTransform;
			return projection.elements[5] / projection.elements[0];
		}
	}

	TEST_F(CameraProjectionTest, AnAspectOf0IsThePicturesShapeAndAnyOtherIsKept)
	{
		sCamera camera;
		EXPECT_FLOAT_EQ(SubmittedAspect(camera), static_cast<float>(Width) / static_cast<float>(Height));
		camera.aspectRatio = 0.75f;
		EXPECT_FLOAT_EQ(SubmittedAspect(camera), 0.75f);
	}
}
