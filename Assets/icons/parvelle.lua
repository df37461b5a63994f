-- The program's icon (Windows icon group 101): the player leaping a gap between two rooftops,
-- under the sky, in the game's own tints. Each size is this pattern scaled.
return {
	sizes = {16, 32, 48},
	palette = {
		{".", 0, 0, 0, 0},
		{"s", 84, 107, 158, 255}, -- the sky
		{"r", 189, 112, 82, 255}, -- roof
		{"b", 143, 61, 48, 255}, -- brick
		{"p", 255, 219, 61, 255}, -- playergrounded
		{"g", 204, 92, 250, 255}, -- goal
	},
	rows = {
		".ssssssssssssss.",
		"sssssssssssssggs",
		"sssssssssssssggs",
		"sssssssppsssssss",
		"ssssssspppssssss",
		"sssssssppsssssss",
		"ssssssssssssssss",
		"ssssssssssssssss",
		"ssssssssssssssss",
		"rrrrrsssssssrrrr",
		"rrrrrsssssssrrrr",
		"bbbbbsssssssbbbb",
		"bbbbbsssssssbbbb",
		"bbbbbsssssssbbbb",
		"bbbbbsssssssbbbb",
		".bbbbsssssssbbb.",
	},
}
