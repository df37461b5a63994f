-- A grinding drone while the gate moves.
return {
	wave = "saw",
	startFrequency = 70,
	endFrequency = 55,
	attack = 0.08,
	sustain = 0.4,
	decay = 0.25,
	volume = 0.25,
	vibratoDepth = 0.2,
	vibratoRate = 8,
}
