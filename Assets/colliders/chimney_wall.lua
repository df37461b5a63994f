-- A wall piece of the shaft climbed by wall jumps: slid down, jumped off and stood on. Its box is
-- the mesh source's, so it is touched exactly where it is seen.
return {
	layer = "wall",
	static = true,
	solid = "meshes/chimney_wall.lua",
}
