-- The runner: a unit cube, its position at its centre.
return {
	box = { halfExtents = { 0.5, 0.5, 0.5 }, color = { 230, 120, 40 } },
}
