-- The kill zone under the whole course, placed at (43, -7): its top at y -5 lies 5 below the
-- rooftops and its ends well past both ends of the level, so every fall ends in it.
return {
	layer = "killzone",
	trigger = true,
	static = true,
	box = { halfExtents = { 60.0, 2.0, 2.0 } },
}
