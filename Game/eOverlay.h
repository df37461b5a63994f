// eOverlay: the player's second looks, drawn after every other pair with render states of their
// own: the silhouette where the level hides the player, the ghost where the best run was.
// Only names the effects: cParvelle loads them in Initialize and releases them in CleanUp.
// Any thread may read the values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eOverlay : uint8_t
	{
		Silhouette,
		Ghost,
		Count
	};

	inline constexpr size_t OverlayCount = static_cast<size_t>(eOverlay::Count);
}
