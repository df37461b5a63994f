-- A crumbling platform: standing on it (the playerLanded trigger, set on every step the player
-- stands there) starts a shake; after the shake it falls away, stays gone a while and rises
-- back. The timed transitions are unconditional, so the shake and the return report progress.
return {
	parameters = {
		{ name = "playerLanded", type = "trigger" },
	},

	initialState = "Solid",

	states = {
		{
			name = "Solid",
			transitions = {
				{ to = "Shaking", when = { { "playerLanded" } } },
			},
		},
		{
			name = "Shaking",
			transitions = {
				{ to = "Fallen", minimumTime = 0.6 },
			},
		},
		{
			name = "Fallen",
			transitions = {
				{ to = "Returning", minimumTime = 2.0 },
			},
		},
		{
			name = "Returning",
			transitions = {
				{ to = "Solid", minimumTime = 1.0 },
			},
		},
	},
}
