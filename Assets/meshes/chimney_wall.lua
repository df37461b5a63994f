-- The chimney wall: a tall stack standing clear of the roof below it. Placed at (62.2, 6.4): x
-- from 61.6 to 62.8, y from 2 to 10.8. The player runs under it into the shaft between its right
-- face and the high rooftop, and climbs by jumping from one wall to the other.
-- The box is the piece's solid: its collider is built from this same source.
return {
	box = { halfExtents = { 0.6, 4.4, 2.0 } },
	-- A cap on top and a band of darker brick along the bottom edge.
	boxes = {
		{ center = { 0, 4.45, 0 }, halfExtents = { 0.7, 0.1, 2.1 }, color = { 170, 170, 170 } },
		{ center = { 0, -4.25, 2.03 }, halfExtents = { 0.6, 0.15, 0.02 }, color = { 140, 140, 140 } },
	},
}
