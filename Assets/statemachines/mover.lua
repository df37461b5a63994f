-- The mover: waits at each end, then travels to the other. The moving states write progress
-- (the travel fraction, 0 at the left end and 1 at the right) after each update's transition
-- check, so a move ends on the step after it reached its end. How long it waits is its course's:
-- the game sets isWaitOver before each update, on the step the wait has lasted by its end.
return {
	parameters = {
		{ name = "progress", type = "float", default = 0 },
		{ name = "isWaitOver", type = "bool" },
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
			name = "WaitRight",
			transitions = {
				{ to = "MovingLeft", when = { { "isWaitOver" } } },
			},
		},
		{
			name = "WaitLeft",
			transitions = {
				{ to = "MovingRight", when = { { "isWaitOver" } } },
			},
		},
	},
}
