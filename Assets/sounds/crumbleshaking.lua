-- A rattle while a crumbling platform shakes.
return {
	wave = "noise",
	startFrequency = 900,
	endFrequency = 1200,
	attack = 0.01,
	sustain = 0.25,
	decay = 0.15,
	volume = 0.25,
	vibratoDepth = 0.5,
	vibratoRate = 25,
}
