-- The mover: waits at each end, then travels to the other. The moving states write progress
-- (the travel fraction, 0 at the left end and 1 at the right) after each update's transition
-- check, so a move ends on the step after it reached its end.
return {
	parameters = {
		{ name = "progress", type = "float", default = 0 },
	},

	-- It is made standing at the left end.
	initialState = "WaitLeft",

	states = {
		{
			name = "MovingRight",
			transitions = {
				{ to = "WaitRight", when = { { "progress", ">=", 1 } } },
			},
		},
		{
			name = "MovingLeft",
			transitions = {
				{ to = "WaitLeft", when = { { "progress", "<=", 0 } } },
			},
		},
		{
			-- A second and a half at each end: enough to hop on from the roof's edge (a third of a
			-- second) or from checkpoint 1's respawn point (under a second), and to jump off onto the
			-- gate's roof. With the 3-second crossings a missed mover is back within 9 seconds.
			name = "WaitRight",
			transitions = {
				{ to = "MovingLeft", minimumTime = 1.5 },
			},
		},
		{
			name = "WaitLeft",
			transitions = {
				{ to = "MovingRight", minimumTime = 1.5 },
			},
		},
	},
}
