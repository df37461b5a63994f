-- The rooftop of the gate, across from the mover. Placed at (57.7, -5): x from 50.5 to 64.9, top
-- at y 0; its right end is the floor of the shaft below the chimney wall.
-- The box is the piece's solid: its collider is built from this same source, so what the
-- player sees and what it stands on never disagree.
return {
	box = { halfExtents = { 7.2, 5.0, 2.0 } },
	-- A darker gutter along the top of the face the camera sees, just clear of it.
	boxes = {
		{ center = { 0, 4.9, 2.03 }, halfExtents = { 7.2, 0.1, 0.02 }, color = { 150, 150, 150 } },
	},
}
