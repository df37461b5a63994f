// sCamera: where the camera stands, how it moves (so that it can be extrapolated like every
// entity) and how it sees; Submit hands its view and projection to the frame being filled.
// Moving it is the game's. Application-loop thread once the loop runs, like the entities.
#pragma once

#include <Math/sMotionState.h>

namespace brenvik
{
	struct sCamera : sMotionState
	{
		// Writes the view from where the camera is i_extrapolationSeconds from now, and the projection, into the
		// record being filled. Loop thread, inside SubmitRenderData.
		void Submit(float i_extrapolationSeconds) const;

		float verticalFieldOfView = 0.7853982f;
		// Width over height; 0 takes the picture's (Renderer::GetSurfaceWidth over GetSurfaceHeight) at each
		// Submit, 1 while there is no picture.
		float aspectRatio = 0.0f;
		float nearPlaneDistance = 0.1f;
		float farPlaneDistance = 100.0f;
	};
}
