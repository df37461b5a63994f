/*
 * Writes a camera's view and projection into the frame record that Renderer::s_frameBeingFilled
 * points at.
 */
#include "sCamera.h"

#include "Renderer.h"

#include <Math/sMatrix4.h>

namespace brenvik
{
	namespace
	{
		float GetPictureAspectRatio()
		{
			// Read once, so the height tested against zero is the one divided by.
			const uint32_t height = Renderer::GetSurfaceHeight();
			return height != 0 ? static_cast<float>(Renderer::GetSurfaceWidth()) / static_cast<float>(height) : 1.0f;
		}
	}

	void sCamera::Submit(const float i_extrapolationSeconds) const
	{
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		// The extrapolated transform goes from camera to world; the view needs the opposite
		// direction, hence the inverse.
		frame.perFrame.viewTransform = Math::InvertRigidTransform(ExtrapolateTransform(i_extrapolationSeconds));
		const float aspect = aspectRatio != 0.0f ? aspectRatio : GetPictureAspectRatio();
		frame.perFrame.projectionTransform =
			Math::MakePerspectiveProjection(verticalFieldOfView, aspect, nearPlaneDistance, farPlaneDistance);
	}
}
