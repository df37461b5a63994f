// eTint: the game's twenty looks, one effect each; an entity's tint is the effect it holds.
// Only names the effects: cParvelle loads them in Initialize and releases them in CleanUp.
// Any thread may read the values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eTint : uint8_t
	{
		Roof,
		Wall,
		Brick,
		Metal,
		PlayerGrounded,
		PlayerAirborne,
		PlayerWallSlide,
		PlayerRespawning,
		CrumbleSolid,
		CrumbleShaking,
		CrumbleFallen,
		CrumbleReturning,
		MoverMoving,
		MoverWaiting,
		GateClosed,
		GateMoving,
		GateOpen,
		CheckpointInactive,
		CheckpointActive,
		Goal,
		Count
	};

	inline constexpr size_t TintCount = static_cast<size_t>(eTint::Count);
}
