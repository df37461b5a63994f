-- The first rooftop, where the run starts. Placed at (2, -5): x from -3 to 7, top at y 0.
-- The box is the piece's solid: its collider is built from this same source, so what the
-- player sees and what it stands on never disagree.
return {
	box = { halfExtents = { 5.0, 5.0, 2.0 } },
	-- A darker gutter along the top of the face the camera sees, just clear of it.
	boxes = {
		{ center = { 0, 4.9, 2.03 }, halfExtents = { 5.0, 0.1, 0.02 }, color = { 150, 150, 150 } },
	},
}
