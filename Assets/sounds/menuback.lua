-- A short falling blip as a menu goes back.
return {
	wave = "sine",
	startFrequency = 880,
	endFrequency = 440,
	attack = 0.003,
	sustain = 0.03,
	decay = 0.07,
	volume = 0.3,
}
