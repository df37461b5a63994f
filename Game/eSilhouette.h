// eSilhouette: the player's outline drawn again in one flat colour, after every other pair and
// with render states of its own: the player's where the level hides the player, the ghost's where
// the best run was. Only names the effects: cParvelle loads them in Initialize and releases them
// in CleanUp. Any thread may read the values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eSilhouette : uint8_t
	{
		Player,
		Ghost,
		Count
	};

	inline constexpr size_t SilhouetteCount = static_cast<size_t>(eSilhouette::Count);
}
