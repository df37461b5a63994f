// SoundPlacement: where the game's world sounds (the mover's, the gate's) are heard from the
// camera's view. A sound anywhere in the view plays at full level, panned by its place across
// the screen; beyond the view's edges it fades to silence over a few screens' worth of distance,
// so that the far end of the level is not heard from its start. The player's own sounds are not
// placed. Pure arithmetic: any thread.
#pragma once

#include <Audio/sPlacement.h>
#include <Graphics/sCamera.h>
#include <Math/sVec3.h>

namespace brenvik
{
	// World units beyond the view's edge, at the sound's depth, over which it fades to silence.
	inline constexpr float SoundFadeDistance = 15.0f;

	// The placing of a sound at i_position as seen by i_camera (its aspect ratio 0 counts as 1).
	Audio::sPlacement PlaceSound(const sCamera& i_camera, const Math::sVec3& i_position);
}
