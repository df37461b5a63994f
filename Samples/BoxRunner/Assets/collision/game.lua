-- Two layers: the floor, and the box that stands on it.
return {
	layers = {
		{ name = "floor", touches = { "box" } },
		{ name = "box" },
	},
}
