-- The floor: 40 long, its top at y 0.
return {
	box = { center = { 15, -0.5, 0 }, halfExtents = { 20, 0.5, 2 }, color = { 90, 110, 90 } },
}
