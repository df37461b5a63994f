-- A sinking rumble as the platform drops away.
return {
	wave = "saw",
	startFrequency = 220,
	endFrequency = 60,
	attack = 0.01,
	sustain = 0.15,
	decay = 0.3,
	volume = 0.35,
}
