-- Long Haul: everything the other courses teach, one after another, with a checkpoint after each
-- hard part or pair of them: gaps and a step, a chain of crumbles, a shaft climbed by wall jumps, a drop onto a
-- mover, a gate on its own rhythm, a trigger whose gate is reached over crumbles, a second mover,
-- a last shaft, and two jumps to the goal.
--
-- The player runs at 6 units/s; a full jump rises 2.3 and carries 4.7. Both shafts are the
-- rooftops' chimney shaft (2.1 wide, 8 high), climbed in five wall jumps; the crumbles stand
-- 4.4 apart as there, with gaps a short hop clears.
return {
	name = "Long Haul",
	medals = { gold = 48.5, silver = 54.2, bronze = 65.9 },
	replay = "replays/courses/long-haul.replay",
	start = { 0.0, 0.6 },
	camera = { left = -8.0, right = 218.0, bottom = -3.0, top = 18.0 },

	pieces = {
		-- Gaps to warm up on, then a step up and a long jump down.
		{ kind = "roof", center = { 4.0, -5.0 }, halfExtents = { 8.0, 5.0 } },
		{ kind = "roof", center = { 19.5, -5.0 }, halfExtents = { 4.5, 5.0 } },
		{ kind = "roof", center = { 27.0, -4.25 }, halfExtents = { 3.0, 5.75 } },
		{ kind = "roof", center = { 36.0, -5.0 }, halfExtents = { 2.0, 5.0 } },
		-- After the crumbles: the floor of the first shaft.
		{ kind = "roof", center = { 61.15, -5.0 }, halfExtents = { 5.85, 5.0 } },
		-- The first shaft: a chimney wall over the roof, and the tall roof it faces.
		{ kind = "wall", center = { 64.3, 6.4 }, halfExtents = { 0.6, 4.4 } },
		{ kind = "wall", center = { 72.5, -1.0 }, halfExtents = { 5.5, 9.0 } },
		-- Beyond the first mover: the gate's roof, with the trigger of the second gate at its end.
		{ kind = "roof", center = { 97.3, -3.5 }, halfExtents = { 6.7, 6.5 } },
		-- Beyond the crumbles: the second gate's roof, up to the second mover.
		{ kind = "roof", center = { 125.95, -3.5 }, halfExtents = { 9.05, 6.5 } },
		-- Beyond the second mover: a gate's roof, then beyond two crumbles the floor of the last shaft,
		-- its chimney wall and the roof it faces.
		{ kind = "roof", center = { 153.3, -3.5 }, halfExtents = { 6.7, 6.5 } },
		{ kind = "roof", center = { 173.5, -3.5 }, halfExtents = { 5.0, 6.5 } },
		{ kind = "wall", center = { 175.8, 9.4 }, halfExtents = { 0.6, 4.4 } },
		{ kind = "wall", center = { 185.0, 0.5 }, halfExtents = { 6.5, 10.5 } },
		-- A jump down from it, and a last gap to the goal's roof.
		{ kind = "roof", center = { 199.5, -0.5 }, halfExtents = { 5.0, 9.5 } },
		{ kind = "roof", center = { 212.0, -0.5 }, halfExtents = { 4.5, 9.5 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 7.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 19.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 58.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 75.0, 8.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 101.4, 3.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 102.6, 3.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 102.0, 4.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 130.0, 3.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 152.0, 3.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 188.0, 11.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 197.0, 9.25, -1.3 }, tint = "metal" },
	},

	crumbles = {
		-- The chain over the first long gap.
		{ home = { 39.7, -0.3 } },
		{ home = { 44.1, -0.3 } },
		{ home = { 48.5, -0.3 } },
		{ home = { 52.9, -0.3 } },
		-- Between the second gate's trigger and the gate.
		{ home = { 105.7, 2.7 } },
		{ home = { 110.1, 2.7 } },
		{ home = { 114.5, 2.7 } },
		-- Between the last gate and the last shaft.
		{ home = { 161.7, 2.7 } },
		{ home = { 166.1, 2.7 } },
	},

	-- Every rhythm of the course is 9 s long: the movers' rounds (1.5-s waits, 3-s crossings) and the
	-- gates' that run on their own, so that the world comes back to nearly one phase every 9 s.
	movers = {
		-- Dropped onto from the first shaft's tall roof, 5 units above it.
		{ from = { 80.4, 2.7 }, to = { 89.4, 2.7 }, speed = 3.0, wait = 1.5, delay = 6.6 },
		{ from = { 136.4, 2.7 }, to = { 145.4, 2.7 }, speed = 3.0, wait = 1.5, delay = 10.4 },
	},

	gates = {
		-- On its own rhythm, with room to wait before it on the roof.
		{ closed = { 95.0, 6.0 }, shut = 3.5, open = 3.5, delay = 8.3 },
		-- Opened from the near side of the crumbles: 19 units to run while it stays up 3.5 s.
		{ closed = { 121.0, 6.0 }, open = 3.5, trigger = { center = { 102.5, 4.0 }, halfExtents = { 0.5, 1.0 } } },
		-- On its own rhythm again, past the second mover.
		{ closed = { 156.0, 6.0 }, shut = 4.0, open = 3.0, delay = 3.5 },
	},

	-- The start's marker and four more: before the crumble chain, on top of the first shaft, past the
	-- second gate, and before the last shaft.
	checkpoints = {
		{ 0.0, 1.0, -1.2 },
		{ 36.0, 1.0, -1.2 },
		{ 69.0, 9.0, -1.2 },
		{ 123.0, 4.0, -1.2 },
		{ 171.0, 4.0, -1.2 },
	},
	goal = { 213.5, 10.2, -1.2 },
	killzones = {
		{ center = { 105.0, -7.0 }, halfExtents = { 115.0, 2.0 } },
	},
}
