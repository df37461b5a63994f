/*
 * Steps a motion state forward in place or predicts its transform; both turn the orientation by
 * the same kind of spin step.
 */
#include "sMotionState.h"

#include <cmath>

namespace brenvik
{
	namespace
	{
		// The turn the spin makes in i_secondCount seconds.
		Math::sQuaternion MakeSpinStep(const sMotionState& i_state, const float i_secondCount)
		{
			// A quaternion holds half its angle: a spinRate of pi for 0.5 seconds gives pi / 4, a
			// quarter turn.
			const float halfAngle = i_secondCount * i_state.spinRate * 0.5f;
			const float sine = std::sin(halfAngle);
			const Math::sVec3& axis = i_state.spinAxis;
			return {std::cos(halfAngle), sine * axis.x, sine * axis.y, sine * axis.z};
		}
	}

	void sMotionState::Advance(const float i_secondCount)
	{
		position = position + velocity * i_secondCount;
		velocity = velocity + acceleration * i_secondCount;
		// The step multiplies on the right, so spinAxis is read in the body's own axes.
		// Normalising keeps rounding errors from building up over many steps.
		orientation = Math::Normalize(orientation * MakeSpinStep(*this, i_secondCount));
	}

	Math::sMatrix4 sMotionState::ExtrapolateTransform(const float i_extrapolationSeconds) const
	{
		const Math::sQuaternion predictedOrientation =
			Math::Normalize(orientation * MakeSpinStep(*this, i_extrapolationSeconds));
		return Math::MakeRigidTransform(predictedOrientation, position + velocity * i_extrapolationSeconds);
	}
}
