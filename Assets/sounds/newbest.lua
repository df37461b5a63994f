-- The goal's chime, higher and longer, for a new best time.
return {
	wave = "sine",
	startFrequency = 784,
	endFrequency = 1568,
	attack = 0.01,
	sustain = 0.4,
	decay = 0.6,
	volume = 0.5,
	vibratoDepth = 0.04,
	vibratoRate = 7,
}
