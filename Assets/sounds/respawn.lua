-- A soft rising sweep as the player comes back.
return {
	wave = "sine",
	startFrequency = 300,
	endFrequency = 900,
	attack = 0.05,
	sustain = 0.1,
	decay = 0.2,
	volume = 0.4,
	vibratoDepth = 0.05,
	vibratoRate = 20,
}
