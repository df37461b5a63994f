# The game's twenty tints, one fragment shader each, in eTint order: the name (the file is
# tint_<name>.shader), the colour as red green blue from 0 to 1, and the pulse amplitude (0
# holds the tint steady). Every colour has to stand apart from the sky, (0.33, 0.42, 0.62), and
# from the tints it sits beside; the player's four are the brightest, so the player is always
# the first thing seen. The renderer tests read this table too.
set(BRENVIK_TINTS
	"roof 0.74 0.44 0.32 0.0"
	"wall 0.60 0.55 0.50 0.0"
	"brick 0.56 0.24 0.19 0.0"
	"metal 0.64 0.70 0.72 0.0"
	"playergrounded 1.00 0.86 0.24 0.0"
	"playerairborne 1.00 0.56 0.12 0.0"
	"playerwallslide 0.96 0.36 0.72 0.0"
	"playerrespawning 0.96 0.96 1.00 0.25"
	"crumblesolid 0.84 0.74 0.52 0.0"
	"crumbleshaking 0.94 0.60 0.30 0.15"
	"crumblefallen 0.40 0.30 0.22 0.0"
	"crumblereturning 0.66 0.62 0.54 0.0"
	"movermoving 0.38 0.86 0.36 0.0"
	"moverwaiting 0.20 0.54 0.30 0.0"
	"gateclosed 0.84 0.18 0.20 0.0"
	"gatemoving 0.96 0.72 0.18 0.0"
	"gateopen 0.56 0.90 0.32 0.0"
	"checkpointinactive 0.50 0.52 0.56 0.0"
	"checkpointactive 0.24 0.96 0.92 0.0"
	"goal 0.80 0.36 0.98 0.2"
)

# The player's two overlays, drawn after everything else with a render state of their own, one
# fragment shader each from overlay.<language>.in: the name (the file is overlay_<name>.shader) and
# a flat colour as red green blue alpha. The silhouette shows the player where the level hides it,
# so it stands apart from the roof and wall tints; the ghost is the best run, see-through.
set(BRENVIK_OVERLAYS
	"silhouette 0.98 0.92 0.30 1.0"
	"ghost 0.70 0.90 1.00 0.45"
)
