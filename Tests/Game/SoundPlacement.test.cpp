// Where a world sound is heard from the camera's view: full level across the view, panned by its
// place on the screen, fading beyond the view's edges at the sound's depth.
#include <Screen/SoundPlacement.h>

#include <gtest/gtest.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		// tan(half the field of view) is 0.5: at a depth of 10 the view is 20 wide and 10 high.
		sCamera MakeCamera(const Math::sQuaternion& i_orientation)
		{
			sCamera camera;
			camera.position = {0.0f, 0.0f, 10.0f};
			camera.orientation = i_orientation;
			camera.verticalFieldOfView = 2.0f * std::atan(0.5f);
			camera.aspectRatio = 2.0f;
			return camera;
		}
	}

	TEST(SoundPlacement, InViewASoundIsFullAndPannedByItsPlaceBeyondItFadesWithItsDistanceFromTheEdge)
	{
		const float fade = SoundFadeDistance;
		const Math::sQuaternion facingForward;
		// A quarter turn to the left: the camera looks along -x, its right is -z.
		const Math::sQuaternion facingLeft = Math::MakeRotation(1.5707964f, {0.0f, 1.0f, 0.0f});
		const struct
		{
			const char* name;
			Math::sQuaternion orientation;
			Math::sVec3 position;
			float gain;
			float pan;
		} cases[] = {
			{"in the middle", facingForward, {0.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
			{"halfway to the left edge", facingForward, {-5.0f, 0.0f, 0.0f}, 1.0f, -0.5f},
			{"on the right edge", facingForward, {10.0f, 0.0f, 0.0f}, 1.0f, 1.0f},
			{"half the fade beyond the right edge", facingForward, {10.0f + fade / 2, 0.0f, 0.0f}, 0.5f, 1.0f},
			{"the whole fade beyond the left edge", facingForward, {-10.0f - fade, 0.0f, 0.0f}, 0.0f, -1.0f},
			{"far beyond it", facingForward, {-1000.0f, 0.0f, 0.0f}, 0.0f, -1.0f},
			{"above the view, in its middle", facingForward, {0.0f, 5.0f + fade / 2, 0.0f}, 0.5f, 0.0f},
			{"beyond a corner, by the diagonal", facingForward, {10.0f + 0.3f * fade, -5.0f - 0.4f * fade, 0.0f}, 0.5f,
				1.0f},
			{"farther away the view is wider", facingForward, {20.0f, 0.0f, -10.0f}, 1.0f, 1.0f},
			{"a turned camera's right edge", facingLeft, {-10.0f, 0.0f, 0.0f}, 1.0f, 1.0f},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.name);
			const Audio::sPlacement placement = PlaceSound(MakeCamera(c.orientation), c.position);
			EXPECT_NEAR(placement.gain, c.gain, 1e-5f);
			EXPECT_NEAR(placement.pan, c.pan, 1e-5f);
		}
	}
}
