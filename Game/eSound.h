// eSound: the game's sound effects, one file each under data/sounds/. Only names them: cParvelle
// loads them in Initialize and plays them from its state callbacks. Any thread may read these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvik
{
	enum class eSound : uint8_t
	{
		Jump,
		WallJump,
		Land,
		CrumbleShaking,
		CrumbleFalling,
		MoverStarting,
		GateMoving,
		Checkpoint,
		Fall,
		Respawn,
		Goal,
		NewBest,
		Count
	};

	inline constexpr size_t SoundCount = static_cast<size_t>(eSound::Count);

	// data/sounds/ + name + .wav, and Assets/sounds/ + name + .lua, in the order of eSound.
	inline constexpr const char* SoundNames[SoundCount] = {"jump", "walljump", "land", "crumbleshaking",
		"crumblefalling", "moverstarting", "gatemoving", "checkpoint", "fall", "respawn", "goal", "newbest"};
}
