#include "sCamera.h"

#include "Renderer.h"

#include <Math/sMatrix4.h>

namespace brenvik
{
	void sCamera::Submit(const float i_extrapolationSeconds) const
	{
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		frame.perFrame.viewTransform = Math::InvertRigidTransform(ExtrapolateTransform(i_extrapolationSeconds));
		frame.perFrame.projectionTransform =
			Math::MakePerspectiveProjection(verticalFieldOfView, aspectRatio, nearPlaneDistance, farPlaneDistance);
	}
}
