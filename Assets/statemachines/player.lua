-- The player's movement modes. The game writes the parameters every step (isOnGround from the
-- ground probe, isAgainstWall while pressing into a wall in the air, verticalSpeed after the
-- collision update, jumpPressed on a Space press, fellOut on the kill zone or a restart) and
-- its callbacks make the jumps: entering Airborne with jumpPressed set jumps, leaving WallSlide
-- with it set pushes away from the wall.
return {
	parameters = {
		{ name = "isOnGround", type = "bool" },
		{ name = "isAgainstWall", type = "bool" },
		{ name = "verticalSpeed", type = "float", default = 0 },
		{ name = "jumpPressed", type = "trigger" },
		{ name = "fellOut", type = "trigger" },
	},

	-- The player is made in the air above the start and drops onto the first roof.
	initialState = "Airborne",

	anyState = {
		{ to = "Respawning", when = { { "fellOut" } } },
	},

	states = {
		{
			name = "Grounded",
			transitions = {
				{ to = "Airborne", when = { { "jumpPressed" } } },
				{ to = "LeftEdge", when = { { "not", "isOnGround" } } },
			},
		},
		{
			-- Just ran off an edge: a jump still counts for a moment before the fall begins. A tenth
			-- of a second is six steps, long enough for a press a beat late and short enough that
			-- the player, at most 0.18 below the edge by then, never jumps out of a real fall.
			name = "LeftEdge",
			transitions = {
				{ to = "Airborne", when = { { "jumpPressed" } } },
				{ to = "Grounded", when = { { "isOnGround" } } },
				{ to = "Airborne", minimumTime = 0.1 },
			},
		},
		{
			name = "Airborne",
			transitions = {
				-- Not while rising: right after a jump the probe still reaches the roof.
				{ to = "Grounded", when = { { "isOnGround" }, { "verticalSpeed", "<=", 0 } } },
				{ to = "WallSlide", when = { { "isAgainstWall" }, { "verticalSpeed", "<", 0 } } },
			},
		},
		{
			name = "WallSlide",
			transitions = {
				{ to = "Airborne", when = { { "jumpPressed" } } },
				{ to = "Grounded", when = { { "isOnGround" } } },
				{ to = "Airborne", when = { { "not", "isAgainstWall" } } },
			},
		},
		{
			-- Back at the respawn point, held still for a moment, then dropped in: half a second
			-- shows where the player came back before the run goes on.
			name = "Respawning",
			transitions = {
				{ to = "Airborne", minimumTime = 0.5 },
			},
		},
	},
}
