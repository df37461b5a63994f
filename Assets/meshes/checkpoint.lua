-- A checkpoint: a pole 2 tall with a flag, its position 1 above the roof it stands on.
return {
	boxes = {
		{ halfExtents = { 0.06, 1.0, 0.06 }, color = { 200, 200, 200 } },
		{ center = { 0.32, 0.75, 0 }, halfExtents = { 0.25, 0.2, 0.03 } },
	},
}
