-- The gate: a barrier the player waits at, not a wall to climb, so it is "world". Its states
-- move it, so the collision system never does; its box is the slab of its mesh.
return {
	layer = "world",
	static = true,
	solid = "meshes/gate.lua",
}
