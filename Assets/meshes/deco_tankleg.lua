-- A leg of a water tank, 0.8 tall with its position at its centre.
return {
	boxes = {
		{ halfExtents = { 0.08, 0.4, 0.08 } },
	},
}
