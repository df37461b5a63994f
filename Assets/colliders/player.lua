-- The player: the only body the collision system pushes. Its box is the body of its mesh.
return {
	layer = "player",
	solid = "meshes/player.lua",
}
