-- The high rooftop, reached by wall jumps in the shaft beside the chimney wall. Placed at
-- (70.7, -1): x from 64.9 to 76.5, top at y 8; its left face is the shaft's right wall.
-- The box is the piece's solid: its collider is built from this same source, so what the
-- player sees and what it stands on never disagree.
return {
	box = { halfExtents = { 5.8, 9.0, 2.0 } },
	-- A darker gutter along the top of the face the camera sees, just clear of it.
	boxes = {
		{ center = { 0, 8.9, 2.03 }, halfExtents = { 5.8, 0.1, 0.02 }, color = { 150, 150, 150 } },
	},
}
