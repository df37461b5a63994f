-- A roof vent, 0.5 tall with its position at its centre, with a hood on top.
return {
	boxes = {
		{ halfExtents = { 0.3, 0.25, 0.3 } },
		{ center = { 0, 0.25, 0 }, halfExtents = { 0.36, 0.04, 0.36 }, color = { 170, 170, 170 } },
	},
}
