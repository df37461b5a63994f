-- Movers: platforms that carry the player over a pit, each on its own rhythm (speed, wait at
-- each end, delay before its first trip). First one like Rooftops' to learn riding on; then a
-- fast one that waits long and a slow one that waits little, with an island between them to
-- wait on; then both kinds together: a lift up to a high roof and a quick one over the last pit.
-- Every mover comes back within its 9 s round, so a missed one costs at most that.
return {
	name = "Mover Timing",
	medals = { gold = 27.0, silver = 30.2, bronze = 36.7 },
	replay = "replays/courses/mover-timing.replay",
	start = { 0.0, 0.6 },
	camera = { left = -5.0, right = 100.0, bottom = -3.0, top = 14.0 },

	pieces = {
		{ kind = "roof", center = { 3.5, -5.0 }, halfExtents = { 6.5, 5.0 } },
		{ kind = "roof", center = { 27.75, -5.0 }, halfExtents = { 4.25, 5.0 } },
		-- The island between the fast mover and the slow one.
		{ kind = "roof", center = { 46.0, -5.0 }, halfExtents = { 1.5, 5.0 } },
		-- A short roof at the foot of the lift.
		{ kind = "roof", center = { 61.75, -5.0 }, halfExtents = { 1.25, 5.0 } },
		-- The high roof at the top of the lift (y = 6), and the goal's roof past the last mover.
		{ kind = "roof", center = { 70.25, -2.0 }, halfExtents = { 3.75, 8.0 } },
		{ kind = "roof", center = { 93.0, -2.0 }, halfExtents = { 5.0, 8.0 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 5.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 28.4, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 29.6, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 29.0, 1.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 45.5, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 72.5, 6.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 97.0, 6.25, -1.3 }, tint = "metal" },
	},

	crumbles = {},
	-- A mover's top is 0.3 above its place; it is 2.4 wide.
	-- Every mover goes round in 9 s (two crossings and two waits), so that the world comes back
	-- to the phase a run met it in once a round, however a player got behind.
	movers = {
		-- Rooftops' rhythm: 3 per second, 1.5 s at each end.
		{ from = { 11.8, -0.3 }, to = { 20.8, -0.3 }, speed = 3.0, wait = 1.5, delay = 0.0 },
		-- Fast, with long waits: it holds at the roof's edge until the run's first hop reaches it.
		{ from = { 34.0, -0.3 }, to = { 42.0, -0.3 }, speed = 5.0, wait = 2.9, delay = 3.5 },
		-- Slow, with short waits: it is back at the island half a second at a time.
		{ from = { 49.0, -0.3 }, to = { 58.0, -0.3 }, speed = 2.25, wait = 0.5, delay = 0.0 },
		-- The lift: from level with the short roof up to level with the high one.
		{ from = { 64.5, -0.3 }, to = { 64.5, 5.7 }, speed = 2.0, wait = 1.5, delay = 5.2 },
		-- Quick over the last pit, and long at its ends.
		{ from = { 76.2, 5.7 }, to = { 85.2, 5.7 }, speed = 4.0, wait = 2.25, delay = 2.0 },
	},
	gates = {},

	checkpoints = { { 0.0, 1.0, -1.2 }, { 27.0, 1.0, -1.2 }, { 46.0, 1.0, -1.2 }, { 70.0, 7.0, -1.2 } },
	goal = { 95.0, 7.2, -1.2 },
	killzones = {
		{ center = { 48.0, -7.0 }, halfExtents = { 60.0, 2.0 } },
	},
}
