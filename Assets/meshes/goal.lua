-- The goal: a glowing pillar on the last rooftop. Placed at (83.7, 7.7, -1.2): it stands on the
-- roof top (y 6.5 to 8.9) and reaches forward to z 0.35, through the plane the player runs in.
-- The box is the piece's solid: its collider is built from this same source, so the player
-- reaches the goal exactly where it is seen.
return {
	box = { center = { 0, 0, 0.6 }, halfExtents = { 0.45, 1.2, 0.95 } },
	-- A crown that marks it from afar.
	boxes = {
		{ center = { 0, 1.3, 0.6 }, halfExtents = { 0.6, 0.15, 1.0 }, color = { 230, 230, 230 } },
	},
}
