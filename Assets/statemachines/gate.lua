-- The gate rises and falls on a fixed rhythm; the game writes nothing to it. Opening and
-- Closing end on unconditional timed transitions, so their progress moves the gate.
return {
	initialState = "Closed",

	states = {
		{
			name = "Closed",
			transitions = {
				{ to = "Opening", minimumTime = 2.0 },
			},
		},
		{
			name = "Opening",
			transitions = {
				{ to = "Open", minimumTime = 1.0 },
			},
		},
		{
			name = "Open",
			transitions = {
				{ to = "Closing", minimumTime = 2.5 },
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
