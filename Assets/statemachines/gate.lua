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
			-- The gate clears the player's head from about 0.3 s into Opening to about 0.7 s into
			-- Closing: almost 4 seconds of a 6.5-second cycle. Running under it takes a quarter of a
			-- second, and reaching it from checkpoint 2's respawn point about one, so a player who
			-- waits at it always gets through; one who dawdles under it is pushed aside as it closes.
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
