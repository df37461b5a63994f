-- The goal: reached, not stood on. Its box is the mesh source's, which reaches forward through
-- the plane the player runs in.
return {
	layer = "goal",
	trigger = true,
	static = true,
	solid = "meshes/goal.lua",
}
