-- The box is pushed out of the floor; its shape is its mesh's.
return {
	layer = "box",
	solid = "meshes/box.lua",
}
