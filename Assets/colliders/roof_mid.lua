-- A rooftop: stood on. Its box is the mesh source's, so it is touched exactly where it is seen.
return {
	layer = "world",
	static = true,
	solid = "meshes/roof_mid.lua",
}
