-- The last rooftop, a step down from the high one, with the goal on it. Placed at (82.7, -1.75):
-- x from 78.7 to 86.7, top at y 6.5.
-- The box is the piece's solid: its collider is built from this same source, so what the
-- player sees and what it stands on never disagree.
return {
	box = { halfExtents = { 4.0, 8.25, 2.0 } },
	-- A darker gutter along the top of the face the camera sees, just clear of it.
	boxes = {
		{ center = { 0, 8.15, 2.03 }, halfExtents = { 4.0, 0.1, 0.02 }, color = { 150, 150, 150 } },
	},
}
