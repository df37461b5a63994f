-- Crumbling platforms: each shakes once stood on and drops away 0.8 s later (then comes back
-- 3 s after it fell), so the way over a row of them is to keep moving. First one alone between
-- two roofs, then four in a row over a long pit, then a climb up three and a drop down three
-- with wider gaps, where every hop must be a held jump taken at once.
return {
	name = "Crumble Chain",
	medals = { gold = 18.1, silver = 20.2, bronze = 24.6 },
	replay = "replays/courses/crumble-chain.replay",
	start = { 0.0, 0.6 },
	camera = { left = -5.0, right = 110.0, bottom = -3.0, top = 12.0 },

	pieces = {
		{ kind = "roof", center = { 4.5, -5.0 }, halfExtents = { 7.5, 5.0 } },
		-- Past the lone crumble: the checkpoint's roof, long enough to stop on and look ahead.
		{ kind = "roof", center = { 24.0, -5.0 }, halfExtents = { 6.0, 5.0 } },
		-- Past the row of four.
		{ kind = "roof", center = { 53.0, -5.0 }, halfExtents = { 5.0, 5.0 } },
		-- The high roof at the top of the climb (y = 4).
		{ kind = "roof", center = { 76.0, -3.0 }, halfExtents = { 4.0, 7.0 } },
		-- The goal's roof at the foot of the drop.
		{ kind = "roof", center = { 104.0, -5.0 }, halfExtents = { 6.0, 5.0 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 6.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 21.4, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 22.6, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 22.0, 1.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 55.5, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 78.5, 4.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 108.0, 0.25, -1.3 }, tint = "metal" },
	},

	-- A crumble's top is 0.3 above its home.
	crumbles = {
		-- Alone, 2 from each roof.
		{ home = { 15.0, -0.3 } },
		-- Four in a row, 2 apart, level with the roofs.
		{ home = { 33.0, -0.3 } },
		{ home = { 37.0, -0.3 } },
		{ home = { 41.0, -0.3 } },
		{ home = { 45.0, -0.3 } },
		-- Up three, each a step of 1 higher than the last.
		{ home = { 61.0, 0.7 } },
		{ home = { 65.0, 1.7 } },
		{ home = { 69.0, 2.7 } },
		-- Down three, 3.5 and 3 apart.
		{ home = { 84.5, 2.7 } },
		{ home = { 90.0, 1.7 } },
		{ home = { 95.0, 0.7 } },
	},
	movers = {},
	gates = {},

	checkpoints = { { 0.0, 1.0, -1.2 }, { 24.0, 1.0, -1.2 }, { 52.0, 1.0, -1.2 }, { 75.0, 5.0, -1.2 } },
	goal = { 106.0, 1.2, -1.2 },
	killzones = {
		{ center = { 53.0, -7.0 }, halfExtents = { 65.0, 2.0 } },
	},
}
