return {
	layer = "floor",
	static = true,
	solid = "meshes/floor.lua",
}
