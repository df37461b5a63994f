-- A clear rising chime.
return {
	wave = "sine",
	startFrequency = 660,
	endFrequency = 990,
	attack = 0.01,
	sustain = 0.12,
	decay = 0.25,
	volume = 0.5,
	vibratoDepth = 0.02,
	vibratoRate = 6,
}
