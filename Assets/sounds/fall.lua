-- A long falling whistle into the kill zone.
return {
	wave = "square",
	startFrequency = 600,
	endFrequency = 120,
	attack = 0.005,
	sustain = 0.3,
	decay = 0.2,
	volume = 0.35,
}
