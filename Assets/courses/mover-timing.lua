-- Movers: platforms that carry the player over a pit, each on its own rhythm (speed, wait at
-- each end, delay before its first trip). First one like Rooftops' to learn riding on; then a
-- fast one and a slow, late one with an island between them to wait on; then both kinds
-- together: a lift up to a high roof and a quick one over the last pit. Every mover comes back,
-- so a missed one costs only its cycle.
return {
	name = "Mover Timing",
	medals = { gold = 28.6, silver = 31.9, bronze = 38.9 },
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
	movers = {
		-- Rooftops' rhythm: 3 per second, 1.5 s at each end.
		{ from = { 11.8, -0.3 }, to = { 20.8, -0.3 }, speed = 3.0, wait = 1.5, delay = 0.0 },
		-- Fast and short at its ends: on at once or wait for its next trip.
		{ from = { 34.0, -0.3 }, to = { 42.0, -0.3 }, speed = 5.0, wait = 0.6, delay = 0.0 },
		-- Slower, with its own phase: late on its first trip, so that it waits at the island
		-- when a run that caught the fast one on its second trip gets there.
		{ from = { 49.0, -0.3 }, to = { 58.0, -0.3 }, speed = 2.5, wait = 1.0, delay = 2.5 },
		-- The lift: from level with the short roof up to level with the high one.
		{ from = { 64.5, -0.3 }, to = { 64.5, 5.7 }, speed = 2.0, wait = 1.0, delay = 1.5 },
		-- Quick over the last pit.
		{ from = { 76.2, 5.7 }, to = { 85.2, 5.7 }, speed = 4.0, wait = 1.0, delay = 3.5 },
	},
	gates = {},

	checkpoints = { { 0.0, 1.0, -1.2 }, { 27.0, 1.0, -1.2 }, { 46.0, 1.0, -1.2 }, { 70.0, 7.0, -1.2 } },
	goal = { 95.0, 7.2, -1.2 },
	killzones = {
		{ center = { 48.0, -7.0 }, halfExtents = { 60.0, 2.0 } },
	},
}
