-- A water tank, 1.4 tall with its position at its centre, resting on two tank legs 1.2 apart.
return {
	boxes = {
		{ halfExtents = { 0.8, 0.7, 0.6 } },
		-- Hoops around it.
		{ center = { 0, 0.35, 0 }, halfExtents = { 0.82, 0.04, 0.62 }, color = { 150, 150, 150 } },
		{ center = { 0, -0.35, 0 }, halfExtents = { 0.82, 0.04, 0.62 }, color = { 150, 150, 150 } },
	},
}
