-- A bright rising blip as a menu's item is chosen.
return {
	wave = "sine",
	startFrequency = 660,
	endFrequency = 1320,
	attack = 0.003,
	sustain = 0.04,
	decay = 0.08,
	volume = 0.35,
}
