-- Expert: a staircase of crumbles, a shaft whose only floor is a crumble, a fast mover to a gate
-- that is open only while the mover waits, a trigger whose gate is reached over falling crumbles
-- with little to spare, two movers to jump between over the pit before the last gate, and a
-- shaft with no floor at all, climbed from a slide.
--
-- The player runs at 6 units/s; a full jump rises 2.3 and carries 4.7. The shaft is the rooftops'
-- chimney shaft (2.1 wide, 8 high, five wall jumps) with a kill zone below its crumble floor.
return {
	name = "Expert",
	medals = { gold = 31.9, silver = 35.6, bronze = 43.4 },
	replay = "replays/courses/expert.replay",
	start = { 0.0, 0.6 },
	camera = { left = -8.0, right = 132.0, bottom = -3.0, top = 28.0 },

	pieces = {
		{ kind = "roof", center = { 2.0, -5.0 }, halfExtents = { 6.0, 5.0 } },
		-- Beyond the staircase: checkpoint 1's roof, running in under the shaft's chimney wall.
		{ kind = "roof", center = { 27.6, -3.0 }, halfExtents = { 4.0, 7.0 } },
		{ kind = "wall", center = { 31.0, 10.4 }, halfExtents = { 0.6, 4.4 } },
		{ kind = "wall", center = { 36.85, 1.0 }, halfExtents = { 3.15, 11.0 } },
		-- Beyond the first mover: the first gate's roof, with the second gate's trigger at its end.
		{ kind = "roof", center = { 57.9, 1.0 }, halfExtents = { 4.1, 11.0 } },
		-- Below the falling crumbles: the second gate's roof, up to the two movers.
		{ kind = "roof", center = { 77.2, -1.0 }, halfExtents = { 2.8, 9.0 } },
		-- Beyond them: the last gate's roof, run under a chimney wall to the edge of a shaft with no
		-- floor, climbed from a slide to the goal's roof.
		{ kind = "wall", center = { 111.45, -1.0 }, halfExtents = { 5.15, 9.0 } },
		{ kind = "wall", center = { 115.4, 16.0 }, halfExtents = { 0.6, 6.8 } },
		{ kind = "wall", center = { 123.05, 5.0 }, halfExtents = { 4.95, 15.0 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 26.0, 4.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 38.5, 12.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 59.0, 12.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 110.5, 8.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 125.9, 20.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 127.1, 20.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 126.5, 21.5, -1.3 }, tint = "metal" },
	},

	crumbles = {
		-- The staircase: each a unit higher than the one before.
		{ home = { 10.4, 0.2 } },
		{ home = { 14.0, 1.2 } },
		{ home = { 17.6, 2.2 } },
		{ home = { 21.2, 3.2 } },
		-- The shaft's floor: the first wall jump has to come before it falls.
		{ home = { 32.65, 3.7 } },
		-- Down from the trigger to the second gate.
		{ home = { 64.0, 10.7 } },
		{ home = { 68.0, 9.7 } },
		{ home = { 72.0, 8.7 } },
	},

	-- Every rhythm of the course is 6.6 s long, the movers' rounds and the gates' that run on their
	-- own, so that the world comes back to nearly one phase every 6.6 s. The second and third movers are
	-- half a round apart: the third waits at its near end while the second waits at its far end.
	movers = {
		{ from = { 41.4, 11.7 }, to = { 52.4, 11.7 }, speed = 5.0, wait = 1.1, delay = 2.7 },
		-- Made at its far end, so that with a short delay it is already in its round when the player
		-- reaches checkpoint 1.
		{ from = { 91.4, 7.7 }, to = { 81.4, 7.7 }, speed = 4.0, wait = 0.8, delay = 1.2 },
		{ from = { 94.9, 7.7 }, to = { 104.9, 7.7 }, speed = 4.0, wait = 0.8, delay = 1.2 },
	},

	gates = {
		-- Open for the rider of the first mover, shut for one who misses it.
		{ closed = { 56.0, 15.0 }, shut = 3.1, open = 1.5, delay = 2.9 },
		-- Open 2 s after its trigger: the three crumbles with no pause.
		{ closed = { 77.0, 11.0 }, open = 2.0, trigger = { center = { 61.3, 13.0 }, halfExtents = { 0.5, 1.0 } } },
		-- Open while the third mover waits at its far end.
		{ closed = { 108.0, 11.0 }, shut = 3.1, open = 1.5, delay = 1.1 },
	},

	checkpoints = {
		{ 0.0, 1.0, -1.2 },
		{ 25.0, 5.0, -1.2 },
		{ 35.5, 13.0, -1.2 },
		{ 79.0, 9.0, -1.2 },
	},
	goal = { 124.0, 21.2, -1.2 },
	killzones = {
		{ center = { 62.0, -7.0 }, halfExtents = { 72.0, 2.0 } },
	},
}
