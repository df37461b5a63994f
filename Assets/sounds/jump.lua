-- A quick rising chirp as the player leaves the ground.
return {
	wave = "square",
	startFrequency = 300,
	endFrequency = 700,
	attack = 0.005,
	sustain = 0.05,
	decay = 0.08,
	volume = 0.35,
}
