-- The first course, for a newcomer: run, jump up two low steps, drop down, jump the one gap
-- (just past the checkpoint, so a miss costs a few seconds), hop a crate and run up to the goal.
-- Nothing moves or falls away. A tap of Space lifts the player only 0.6, so the steps teach
-- holding it; the gap is 2.0 wide where a jump held a quarter second crosses 4.2, so a jump
-- taken anywhere in the last 3.4 units before the edge lands.
return {
	name = "First Steps",
	hint = "Jumps too hard? jumpAssist = true in settings.ini",
	medals = { gold = 16.4, silver = 18.3, bronze = 22.3 },
	replay = "replays/courses/first-steps.replay",
	start = { 0.0, 0.6 },
	camera = { left = -5.0, right = 100.0, bottom = -3.0, top = 10.0 },

	-- Every roof reaches down to y = -10, so a gap is a shaft into the kill zone.
	pieces = {
		-- The start roof: a long flat run to learn the keys on.
		{ kind = "roof", center = { 6.5, -5.0 }, halfExtents = { 9.5, 5.0 } },
		-- Two steps up, 0.8 and then 1.0: a short hop is not enough, a held one is.
		{ kind = "roof", center = { 22.0, -4.6 }, halfExtents = { 6.0, 5.4 } },
		{ kind = "roof", center = { 34.0, -4.1 }, halfExtents = { 6.0, 5.9 } },
		-- A drop of 1.8 down to the checkpoint's roof: falling is safe where there is a roof below.
		{ kind = "roof", center = { 49.0, -5.0 }, halfExtents = { 9.0, 5.0 } },
		-- The gap (x 58 to 60), then a roof with a crate on it to hop over.
		{ kind = "roof", center = { 69.0, -5.0 }, halfExtents = { 9.0, 5.0 } },
		{ kind = "roof", center = { 70.75, 0.5 }, halfExtents = { 0.75, 0.5 } },
		-- A last step up to the goal's roof.
		{ kind = "roof", center = { 89.0, -4.5 }, halfExtents = { 11.0, 5.5 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 8.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 25.0, 1.05, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 37.0, 2.6, -1.3 }, tint = "brick" },
		{ mesh = "deco_tankleg", at = { 44.4, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 45.6, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 45.0, 1.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 64.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 84.0, 1.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 99.0, 1.25, -1.3 }, tint = "metal" },
	},

	crumbles = {},
	movers = {},
	gates = {},

	-- The second flag stands just before the gap: a fall there comes back a few steps from it.
	checkpoints = { { 0.0, 1.0, -1.2 }, { 53.0, 1.0, -1.2 } },
	goal = { 96.0, 2.2, -1.2 },
	-- Under the whole course, its top 5 below the lowest roof.
	killzones = {
		{ center = { 48.0, -7.0 }, halfExtents = { 60.0, 2.0 } },
	},
}
