// The scene of the game's first frame, for the benchmarks that draw it without the game: the
// 32 mesh/tint pairs in the game's order of submission, where they stand, and the camera.
// Only data; any thread.
#pragma once

#include <Math/sMotionState.h>

#include <cmath>
#include <iterator>

namespace GameScene
{
	inline constexpr const char* Tints[] = {"roof", "wall", "brick", "metal", "playergrounded", "playerairborne",
		"playerwallslide", "playerrespawning", "crumblesolid", "crumbleshaking", "crumblefallen", "crumblereturning",
		"movermoving", "moverwaiting", "gateclosed", "gatemoving", "gateopen", "checkpointinactive", "checkpointactive",
		"goal"};
	enum eTint
	{
		Roof = 0,
		Wall = 1,
		Brick = 2,
		Metal = 3,
		PlayerAirborne = 5,
		CrumbleSolid = 8,
		MoverWaiting = 13,
		GateClosed = 14,
		CheckpointInactive = 17,
		Goal = 19,
	};

	struct sPlacement
	{
		const char* mesh;
		float x, y, z;
		eTint tint;
	};

	// The 32 pairs, in the game's order of submission.
	inline constexpr sPlacement Placements[] = {
		{"roof_start", 2.0f, -5.0f, 0.0f, Roof},
		{"roof_gap", 13.5f, -5.0f, 0.0f, Roof},
		{"roof_mid", 33.45f, -5.0f, 0.0f, Roof},
		{"roof_gate", 57.7f, -5.0f, 0.0f, Roof},
		{"chimney_wall", 62.2f, 6.4f, 0.0f, Wall},
		{"roof_high", 70.7f, -1.0f, 0.0f, Wall},
		{"roof_goal", 82.7f, -1.75f, 0.0f, Roof},
		{"deco_chimney", -2.0f, 0.8f, -1.3f, Brick},
		{"deco_vent", 5.0f, 0.25f, -1.3f, Metal},
		{"deco_vent", 13.5f, 0.25f, -1.3f, Metal},
		{"deco_chimney", 34.7f, 0.8f, -1.3f, Brick},
		{"deco_tankleg", 53.1f, 0.4f, -1.3f, Metal},
		{"deco_tankleg", 54.3f, 0.4f, -1.3f, Metal},
		{"deco_tank", 53.7f, 1.5f, -1.3f, Metal},
		{"deco_vent", 59.7f, 0.25f, -1.3f, Metal},
		{"deco_vent", 69.7f, 8.25f, -1.3f, Metal},
		{"deco_chimney", 73.7f, 8.8f, -1.3f, Brick},
		{"deco_tankleg", 80.1f, 6.9f, -1.3f, Metal},
		{"deco_tankleg", 81.3f, 6.9f, -1.3f, Metal},
		{"deco_tank", 80.7f, 8.0f, -1.3f, Metal},
		{"deco_chimney", 85.7f, 7.3f, -1.3f, Brick},
		{"crumble", 19.2f, -0.3f, 0.0f, CrumbleSolid},
		{"crumble", 23.6f, -0.3f, 0.0f, CrumbleSolid},
		{"crumble", 28.0f, -0.3f, 0.0f, CrumbleSolid},
		{"mover", 38.2f, -0.3f, 0.0f, MoverWaiting},
		{"gate", 56.7f, 3.0f, 0.0f, GateClosed},
		{"checkpoint", 0.0f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 33.2f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 51.7f, 1.0f, -1.2f, CheckpointInactive},
		{"checkpoint", 68.7f, 9.0f, -1.2f, CheckpointInactive},
		{"goal", 83.7f, 7.7f, -1.2f, Goal},
		{"player", 0.0f, 0.6f, 0.0f, PlayerAirborne},
	};

	// Every mesh file of the game, each loaded once as the game does.
	inline constexpr const char* MeshNames[] = {"roof_start", "roof_gap", "roof_mid", "roof_gate", "chimney_wall",
		"roof_high", "roof_goal", "goal", "crumble", "mover", "gate", "checkpoint", "deco_chimney", "deco_vent",
		"deco_tank", "deco_tankleg", "player"};

	// The camera as the game places it before its first step.
	inline brenvik::sMotionState MakeCamera()
	{
		brenvik::sMotionState camera;
		camera.position = {2.5f, 2.6f, 13.0f};
		camera.orientation = {std::cos(-0.05f), std::sin(-0.05f), 0.0f, 0.0f};
		return camera;
	}
	inline constexpr float VerticalFieldOfView = 0.7853982f;
	inline constexpr float AspectRatio = 1.7777778f;
	inline constexpr float NearPlaneDistance = 0.1f;
	inline constexpr float FarPlaneDistance = 100.0f;
}
