-- Brighter than a jump, with a flutter: pushed off a wall.
return {
	wave = "square",
	startFrequency = 420,
	endFrequency = 900,
	attack = 0.005,
	sustain = 0.04,
	decay = 0.1,
	volume = 0.35,
	vibratoDepth = 0.05,
	vibratoRate = 30,
}
