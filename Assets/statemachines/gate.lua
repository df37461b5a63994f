-- The gate rises and falls. How long it stays shut and open is its course's: the game sets
-- isWaitOver before each update, on the step that time has lasted by its end (or, for a gate with
-- a trigger, on the step the player touches it while shut). Opening and Closing end on
-- unconditional timed transitions, so their progress moves the gate.
return {
	parameters = {
		{ name = "isWaitOver", type = "bool" },
	},

	initialState = "Closed",

	states = {
		{
			name = "Closed",
			transitions = {
				{ to = "Opening", when = { { "isWaitOver" } } },
			},
		},
		{
			name = "Opening",
			transitions = {
				{ to = "Open", minimumTime = 1.0 },
			},
		},
		{
			-- A player who dawdles under it is pushed aside as it closes.
			name = "Open",
			transitions = {
				{ to = "Closing", when = { { "isWaitOver" } } },
			},
		},
		{
			name = "Closing",
			transitions = {
				{ to = "Closed", minimumTime = 1.0 },
			},
		},
	},
}
