-- The player: a block 0.7 wide and 1 tall, its position at its centre, so that standing on a
-- surface at y 0 puts it at y 0.5. The ground probes at x -0.3 and +0.3 fall inside it.
return {
	-- The solid: its collider is built from this same source.
	box = { halfExtents = { 0.35, 0.5, 0.35 } },
	boxes = {
		-- A visor on the face the camera sees, so the lean shows.
		{ center = { 0, 0.2, 0.38 }, halfExtents = { 0.25, 0.08, 0.02 }, color = { 60, 60, 70 } },
	},
}
