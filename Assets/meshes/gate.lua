-- The gate: a slab 0.8 wide and 6 tall whose lower edge is 3 below its position, so that when
-- closed it stands on the roof (y 0 to 6) and when open (3.6 higher) the player runs under it.
return {
	-- The solid: its collider is built from this same source.
	box = { halfExtents = { 0.4, 3.0, 1.0 } },
	boxes = {
		-- Bars down the face the camera sees.
		{ center = { -0.2, 0, 1.03 }, halfExtents = { 0.05, 3.0, 0.02 }, color = { 120, 120, 120 } },
		{ center = { 0.2, 0, 1.03 }, halfExtents = { 0.05, 3.0, 0.02 }, color = { 120, 120, 120 } },
	},
}
