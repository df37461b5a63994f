-- The game's collision layers. Everything in the level touches only the player: the player is
-- the one body that moves under the collision system, and what it touched is told by the other
-- collider's layer. The builder writes each interaction into both masks.
return {
	layers = {
		-- Rooftops, crumbling platforms, the mover and the gate: stood on and pushed against.
		{ name = "world", touches = { "player" } },
		-- The chimney wall and the high rooftop: slid down and jumped off.
		{ name = "wall", touches = { "player" } },
		{ name = "checkpoint", touches = { "player" } },
		{ name = "goal", touches = { "player" } },
		{ name = "killzone", touches = { "player" } },
		{ name = "player" },
		-- A gate's trigger box: touching it opens the gate.
		{ name = "trigger", touches = { "player" } },
	},
}
