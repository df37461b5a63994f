// sPlacement: where a sound is heard, its level and its side, fixed when it starts. The default
// is a sound of the listener's own, at full level in the middle. The game works out a placing;
// the mixer turns it into the gains of the left and right channels. Any thread.
#pragma once

namespace brenvik::Audio
{
	struct sPlacement
	{
		// From 0 (out of earshot) to 1 (full level).
		float gain = 1.0f;
		// From -1 (left only) through 0 (both channels at full level) to 1 (right only).
		float pan = 0.0f;
	};
}
