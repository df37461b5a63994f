-- Gate timing: first a gate on its own rhythm, then three that open one after another down a
-- roof, then gates opened by touching their trigger, and last a mover whose ride is in step with
-- the gate at its far end. Every gate's roof has room to wait in front of it, and a gate missed
-- opens again, so no gate can shut the player in.
--
-- The player runs at 6 units/s; a full jump rises 2.3 and carries 4.7, so the 3-unit gaps leave
-- a newcomer well over a unit of slack. A gate clears the player's head from 0.3 s into its
-- opening to 0.7 s into its closing.
return {
	name = "Gate Timing",
	medals = { gold = 22.1, silver = 24.6, bronze = 30.0 },
	replay = "replays/courses/gate-timing.replay",
	start = { 0.0, 0.6 },
	camera = { left = -8.0, right = 112.0, bottom = -3.0, top = 12.0 },

	pieces = {
		-- The first gate's roof.
		{ kind = "roof", center = { 5.0, -5.0 }, halfExtents = { 9.0, 5.0 } },
		-- The wave's roof: three gates 6 units apart, each opening 0.8 s after the one before.
		{ kind = "roof", center = { 29.0, -5.0 }, halfExtents = { 12.0, 5.0 } },
		-- The triggers' roof, with the step that the second trigger sits on.
		{ kind = "roof", center = { 58.0, -5.0 }, halfExtents = { 14.0, 5.0 } },
		{ kind = "roof", center = { 61.5, 0.9 }, halfExtents = { 1.5, 0.9 } },
		-- The mover's near roof and its far roof, with the last gate just past the mover's end.
		{ kind = "roof", center = { 78.5, -5.0 }, halfExtents = { 3.5, 5.0 } },
		{ kind = "roof", center = { 103.0, -5.0 }, halfExtents = { 9.0, 5.0 } },
	},

	decorations = {
		{ mesh = "deco_chimney", at = { -2.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_vent", at = { 20.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_vent", at = { 39.0, 0.25, -1.3 }, tint = "metal" },
		{ mesh = "deco_chimney", at = { 66.0, 0.8, -1.3 }, tint = "brick" },
		{ mesh = "deco_tankleg", at = { 105.4, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tankleg", at = { 106.6, 0.4, -1.3 }, tint = "metal" },
		{ mesh = "deco_tank", at = { 106.0, 1.5, -1.3 }, tint = "metal" },
	},

	crumbles = {},

	-- Its 9-second round (1.5 s waits, 3 s crossings) is the last gate's; the delay puts its second
	-- wait at the near end where a player who kept moving reaches it, about 14 s into the run.
	movers = {
		{ from = { 83.5, -0.3 }, to = { 92.5, -0.3 }, speed = 3.0, wait = 1.5, delay = 4.8 },
	},

	gates = {
		-- Reached before it first opens: the course's first lesson is to wait.
		{ closed = { 10.0, 3.0 }, shut = 2.0, open = 2.0 },
		-- The wave: 6-second rounds, each 0.8 s behind the one before.
		{ closed = { 24.0, 3.0 }, shut = 2.5, open = 1.5, delay = 1.5 },
		{ closed = { 30.0, 3.0 }, shut = 2.5, open = 1.5, delay = 2.3 },
		{ closed = { 36.0, 3.0 }, shut = 2.5, open = 1.5, delay = 3.1 },
		-- Run through the trigger and on: 7 units to a gate open for 2 s.
		{ closed = { 54.0, 3.0 }, open = 2.0, trigger = { center = { 47.0, 1.0 }, halfExtents = { 0.5, 1.0 } } },
		-- The trigger over the step is touched on the way over it; then 8 units to a gate open for 1 s.
		{ closed = { 70.0, 3.0 }, open = 1.0, trigger = { center = { 61.5, 2.8 }, halfExtents = { 0.5, 1.0 } } },
		-- In step with the mover: open while it waits at its far end.
		{ closed = { 97.0, 3.0 }, shut = 4.5, open = 2.5, delay = 4.5 },
	},

	checkpoints = { { 0.0, 1.0, -1.2 }, { 45.0, 1.0, -1.2 }, { 77.0, 1.0, -1.2 } },
	goal = { 109.0, 1.2, -1.2 },
	killzones = {
		{ center = { 52.0, -7.0 }, halfExtents = { 64.0, 2.0 } },
	},
}
