-- An octave leap at the goal.
return {
	wave = "square",
	startFrequency = 523,
	endFrequency = 1047,
	attack = 0.01,
	sustain = 0.3,
	decay = 0.5,
	volume = 0.4,
	vibratoDepth = 0.03,
	vibratoRate = 6,
}
