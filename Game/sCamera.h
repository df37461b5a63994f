// sCamera: where the camera stands, how it moves (so that it can be extrapolated like every
// entity) and how it sees. Only data; the game's follow step moves it. Threads as for the game.
#pragma once

#include <Math/sMotionState.h>

namespace brenvik
{
	struct sCamera : sMotionState
	{
		float verticalFieldOfView = 0.7853982f;
		float aspectRatio = 1.0f;
		float nearPlaneDistance = 0.1f;
		float farPlaneDistance = 100.0f;
	};
}
