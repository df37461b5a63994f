-- The player's outline: a thin card over the face the camera sees, just in front of the visor, so
-- that every part of it lies nearer than the player itself. The silhouettes draw it: the player's
-- only where something nearer hides it, the ghost's see-through where the best run was.
return {
	boxes = {
		{ center = { 0, 0, 0.41 }, halfExtents = { 0.35, 0.5, 0.005 }, color = { 255, 255, 255 } },
	},
}
