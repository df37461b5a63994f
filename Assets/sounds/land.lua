-- A short thud of noise, falling in pitch.
return {
	wave = "noise",
	startFrequency = 1800,
	endFrequency = 600,
	attack = 0.002,
	sustain = 0.02,
	decay = 0.06,
	volume = 0.4,
}
