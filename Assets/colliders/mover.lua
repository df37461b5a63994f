-- The mover: stood on and ridden. Its states move it, so the collision system never does; its
-- box is the slab of its mesh.
return {
	layer = "world",
	static = true,
	solid = "meshes/mover.lua",
}
