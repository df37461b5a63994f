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
			-- A platform is 2.0 wide: crossing it at run speed (6 per second) takes a third of a
			-- second, so a player who lands on its near edge still has about half a second to jump
			-- on. Standing still on it is what loses it.
			name = "Shaking",
			transitions = {
				{ to = "Fallen", minimumTime = 0.8 },
			},
		},
		{
			-- Gone for three seconds in all (with the return), so it is back before a player who
			-- fell from it can respawn at the start and run there again (at least 4 seconds).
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
