// eTint: the game's twenty looks, one effect each; an entity's tint is the effect it holds.
// The values come from the generated tint list (TintList.h). Only names the effects: cParvelle
// loads them in Initialize and releases them in CleanUp. Any thread may read the values.
#pragma once

#include <TintList.h>

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eTint : uint8_t
	{
#define PARVELLE_TINT_VALUE(name, shader) name,
		PARVELLE_TINTS(PARVELLE_TINT_VALUE)
#undef PARVELLE_TINT_VALUE
		Count
	};

	inline constexpr size_t TintCount = static_cast<size_t>(eTint::Count);
}
