-- Wall jumps. Push into a wall in the air to slide down it slowly; Space then jumps up and away.
-- First a shaft over a safe floor (2.1 between its walls, as on Rooftops), then a wider and
-- taller one (2.5) that asks for longer jumps, then the same with gaps: a jump down over a gap
-- and a shaft with no floor at all, over the kill zone, and a last gap to the goal.
return {
	name = "Wall Climb",
	medals = { gold = 20.0, silver = 22.4, bronze = 27.2 },
	replay = "replays/courses/wall-climb.replay",
	start = { 0.0, 0.6 },
	camera = { left = -5.0, right = 75.0, bottom = -3.0, top = 32.0 },

	pieces = {
		-- The start roof runs on under the first shaft's left wall to the foot of its right one.
		{ kind = "roof", center = { 6.55, -5.0 }, halfExtents = { 9.55, 5.0 } },
		-- Shaft 1: the left wall hangs 2 above the roof, so the player runs in under it; the
		-- right wall is the block whose top (y = 8) is the next floor.
		{ kind = "wall", center = { 13.4, 6.5 }, halfExtents = { 0.6, 4.5 } },
		{ kind = "wall", center = { 22.3, -1.0 }, halfExtents = { 6.2, 9.0 } },
		-- Shaft 2, 2.5 wide and 11 tall: its left wall hangs 2 above the block's top.
		{ kind = "wall", center = { 25.4, 16.0 }, halfExtents = { 0.6, 6.0 } },
		{ kind = "wall", center = { 34.25, 4.5 }, halfExtents = { 5.75, 14.5 } },
		-- Over a gap (x 40 to 44, too wide to fall across) and down 2 onto a roof that ends at shaft 3.
		{ kind = "roof", center = { 47.0, 3.5 }, halfExtents = { 3.0, 13.5 } },
		-- Shaft 3 has no floor: its left wall hangs over the pit, 2.5 above the roof before it,
		-- and its right wall rises to y = 25.
		{ kind = "wall", center = { 49.4, 23.75 }, halfExtents = { 0.6, 4.25 } },
		{ kind = "wall", center = { 57.05, 7.5 }, halfExtents = { 4.95, 17.5 } },
		-- A last gap (x 62 to 65) and down 2 to the goal's roof.
		{ kind = "roof", center = { 70.0, 6.5 }, halfExtents = { 5.0, 16.5 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 6.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 18.5, 8.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 37.5, 19.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 46.0, 17.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 59.4, 25.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 60.6, 25.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 60.0, 26.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 73.5, 23.8, -1.3 }, tint = "brick" },
	},

	crumbles = {},
	movers = {},
	gates = {},

	-- One flag on top of each shaft's block, clear of its edge.
	checkpoints = { { 0.0, 1.0, -1.2 }, { 19.5, 9.0, -1.2 }, { 33.0, 20.0, -1.2 }, { 56.0, 26.0, -1.2 } },
	goal = { 71.0, 24.2, -1.2 },
	killzones = {
		-- The pits: under the first gap, under shaft 3 and under the last gap, each well below the
		-- roofs beside it so that a fall reads as a fall before it counts.
		{ center = { 42.0, 11.0 }, halfExtents = { 2.0, 1.0 } },
		{ center = { 51.05, 12.0 }, halfExtents = { 1.05, 1.0 } },
		{ center = { 63.5, 17.0 }, halfExtents = { 1.5, 1.0 } },
		-- Under the whole course, for anything that gets past them (off the start roof's left end).
		{ center = { 35.0, -7.0 }, halfExtents = { 50.0, 2.0 } },
	},
}
