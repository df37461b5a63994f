-- A low motor starting up.
return {
	wave = "saw",
	startFrequency = 90,
	endFrequency = 140,
	attack = 0.05,
	sustain = 0.15,
	decay = 0.2,
	volume = 0.25,
	vibratoDepth = 0.1,
	vibratoRate = 12,
}
