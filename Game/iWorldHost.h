// iWorldHost: what the world's objects (the player, the course's objects) ask of the game that
// holds them: the effect that shows a tint and the sounds they make. It does not let them reach
// the run or the screen. Application-loop thread while the loop runs; main thread around it.
#pragma once

#include "eSound.h"
#include "eTint.h"

#include <Math/sVec3.h>

namespace brenvik
{
	class cEffect;

	class iWorldHost
	{
	public:
		// The effect shared by every entity that shows i_tint.
		virtual cEffect* GetTintEffect(eTint i_tint) const = 0;
		// i_sound heard as the player's own, unplaced.
		virtual void PlayWorldSound(eSound i_sound) const = 0;
		// i_sound of the world at i_position, heard from where the camera is.
		virtual void PlayWorldSoundAt(eSound i_sound, const Math::sVec3& i_position) const = 0;

	protected:
		~iWorldHost() = default;
	};
}
