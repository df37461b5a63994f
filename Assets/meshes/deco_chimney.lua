-- A chimney, 1.6 tall with its position at its centre, with a wider cap.
return {
	boxes = {
		{ halfExtents = { 0.4, 0.8, 0.4 } },
		{ center = { 0, 0.74, 0 }, halfExtents = { 0.48, 0.08, 0.48 }, color = { 180, 180, 180 } },
	},
}
