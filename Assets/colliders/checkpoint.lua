-- A checkpoint, touched in passing. The marker stands 1.2 behind the plane the player runs in
-- and is only a thin pole, so the trigger is its own box: 1 wide and 2 tall about the marker's
-- position, brought forward into the player's plane.
return {
	layer = "checkpoint",
	trigger = true,
	static = true,
	box = { center = { 0, 0, 1.2 }, halfExtents = { 0.5, 1.0, 0.5 } },
}
