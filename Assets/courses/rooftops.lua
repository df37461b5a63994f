-- Rooftops: the first course, over seven rooftops from the start to the goal. A gap to jump, three
-- crumbling platforms, a mover over the kill zone, a gate that rises and falls, and a chimney wall
-- climbed by jumping between it and the high rooftop. Its pieces are the named meshes and
-- colliders it was first built with.
return {
	name = "Rooftops",
	medals = { gold = 23.5, silver = 27.0, bronze = 33.0 },
	replay = "replays/full-course.replay",
	start = { 0.0, 0.6 },
	camera = { left = -10.0, right = 95.0, bottom = -3.0, top = 20.0 },

	pieces = {
		{ mesh = "roof_start", collider = "roof_start", at = { 2.0, -5.0 }, tint = "roof" },
		{ mesh = "roof_gap", collider = "roof_gap", at = { 13.5, -5.0 }, tint = "roof" },
		{ mesh = "roof_mid", collider = "roof_mid", at = { 33.45, -5.0 }, tint = "roof" },
		{ mesh = "roof_gate", collider = "roof_gate", at = { 57.7, -5.0 }, tint = "roof" },
		{ mesh = "chimney_wall", collider = "chimney_wall", at = { 62.2, 6.4 }, tint = "wall" },
		{ mesh = "roof_high", collider = "roof_high", at = { 70.7, -1.0 }, tint = "wall" },
		{ mesh = "roof_goal", collider = "roof_goal", at = { 82.7, -1.75 }, tint = "roof" },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 5.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 13.5, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 34.7, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_tankleg", at = { 53.1, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 54.3, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 53.7, 1.5, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 59.7, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 69.7, 8.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 73.7, 8.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_tankleg", at = { 80.1, 6.9, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 81.3, 6.9, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 80.7, 8.0, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 85.7, 7.3, -1.3 }, tint = "brick" },
	},

	crumbles = {
		{ home = { 19.2, -0.3 } },
		{ home = { 23.6, -0.3 } },
		{ home = { 28.0, -0.3 } },
	},
	-- Over the kill zone between the middle roof and the gate's roof. A second and a half at each end:
	-- enough to hop on from the roof's edge (a third of a second) or from checkpoint 1's respawn point
	-- (under a second), and to jump off onto the gate's roof.
	movers = {
		{ from = { 38.2, -0.3 }, to = { 47.2, -0.3 }, speed = 3.0, wait = 1.5 },
	},
	-- It clears the player's head from about 0.3 s into its opening to about 0.7 s into its closing:
	-- almost 4 seconds of a 6.5-second cycle, so a player who waits at it always gets through.
	gates = {
		{ closed = { 56.7, 3.0 }, shut = 2.0, open = 2.5 },
	},

	checkpoints = {
		{ 0.0, 1.0, -1.2 },
		{ 33.2, 1.0, -1.2 },
		{ 51.7, 1.0, -1.2 },
		{ 68.7, 9.0, -1.2 },
	},
	goal = { 83.7, 7.7, -1.2 },
	-- Under the whole course: its top at y -5 lies 5 below the rooftops and its ends well past both
	-- ends of the course, so every fall ends in it.
	killzones = {
		{ center = { 43.0, -7.0 }, halfExtents = { 60.0, 2.0 } },
	},
}
