-- The mover: a slab 2.4 wide whose top is at its y + 0.3 (y 0 in the level).
return {
	-- The solid: its collider is built from this same source.
	box = { halfExtents = { 1.2, 0.3, 1.0 } },
	boxes = {
		-- Rails along the face the camera sees.
		{ center = { 0, 0.18, 1.03 }, halfExtents = { 1.2, 0.05, 0.02 }, color = { 90, 90, 90 } },
		{ center = { 0, -0.18, 1.03 }, halfExtents = { 1.2, 0.05, 0.02 }, color = { 90, 90, 90 } },
	},
}
