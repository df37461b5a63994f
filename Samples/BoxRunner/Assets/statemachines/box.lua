-- On the floor, or in the air: Space jumps from the floor, landing ends the jump.
return {
	parameters = {
		{ name = "isOnGround", type = "bool" },
		{ name = "jumpPressed", type = "trigger" },
	},
	initialState = "Airborne",
	states = {
		{ name = "Grounded", transitions = { { to = "Airborne", when = { { "jumpPressed" } } } } },
		{ name = "Airborne", transitions = { { to = "Grounded", when = { { "isOnGround" } } } } },
	},
}
