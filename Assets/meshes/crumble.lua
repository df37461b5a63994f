-- A crumbling platform: a slab 2 wide whose top is at its home y + 0.3 (y 0 in the level).
return {
	-- The solid: its collider is built from this same source.
	box = { halfExtents = { 1.0, 0.3, 1.0 } },
	boxes = {
		-- Cracks across the face the camera sees.
		{ center = { -0.45, 0.0, 1.03 }, halfExtents = { 0.03, 0.25, 0.02 }, color = { 110, 110, 110 } },
		{ center = { 0.35, -0.05, 1.03 }, halfExtents = { 0.03, 0.2, 0.02 }, color = { 110, 110, 110 } },
	},
}
