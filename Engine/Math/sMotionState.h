// sMotionState: the rigid-body state of a moving body, and its advance and prediction.
//
// Seventeen floats and nothing else, so bodies embed it by value. It integrates position and
// velocity explicitly and spins the orientation about one axis; it does not collide, clamp or
// allocate. The owner's thread alone touches a state (the application-loop thread in the game);
// the render thread only ever sees transforms copied from it.
#pragma once

#include "sMatrix4.h"
#include "sQuaternion.h"
#include "sVec3.h"

#include <type_traits>

namespace brenvik
{
	struct sMotionState
	{
		Math::sVec3 position;
		// Units per second.
		Math::sVec3 velocity;
		// Units per second squared.
		Math::sVec3 acceleration;
		Math::sQuaternion orientation;
		// Taken to be of unit length; never normalised.
		Math::sVec3 spinAxis{0.0f, 1.0f, 0.0f};
		// Radians per second about spinAxis.
		float spinRate = 0.0f;

		// Moves by the velocity from before the step, then speeds up, then spins, for i_secondCount seconds.
		void Advance(float i_secondCount);
		// The local-to-world transform i_extrapolationSeconds from now, by velocity and spin only; changes nothing.
		Math::sMatrix4 ExtrapolateTransform(float i_extrapolationSeconds) const;
	};
	static_assert(sizeof(sMotionState) == 17 * sizeof(float) && std::is_standard_layout_v<sMotionState>);
}
