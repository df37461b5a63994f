-- A soft tick as the menu's selection moves or an option changes.
return {
	wave = "square",
	startFrequency = 880,
	endFrequency = 880,
	attack = 0.002,
	sustain = 0.015,
	decay = 0.03,
	volume = 0.2,
}
