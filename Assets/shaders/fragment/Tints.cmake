# The game's twenty tints, one fragment shader each, in eTint order: the name (eTint's value; the
# file is tint_<name in lower case>.shader), the colour as red green blue from 0 to 1, and the
# pulse amplitude (0 holds the tint steady). Every colour has to stand apart from the sky, (0.33,
# 0.42, 0.62), and from the tints it sits beside; the player's four are the brightest, so the
# player is always the first thing seen. This is the only list of tints: the game's eTint and its
# shader names are generated from it (brenvik_tint_list), and the renderer tests read it too.
set(BRENVIK_TINTS
	"Roof 0.74 0.44 0.32 0.0"
	"Wall 0.60 0.55 0.50 0.0"
	"Brick 0.56 0.24 0.19 0.0"
	"Metal 0.64 0.70 0.72 0.0"
	"PlayerGrounded 1.00 0.86 0.24 0.0"
	"PlayerAirborne 1.00 0.56 0.12 0.0"
	"PlayerWallSlide 0.96 0.36 0.72 0.0"
	"PlayerRespawning 0.96 0.96 1.00 0.25"
	"CrumbleSolid 0.84 0.74 0.52 0.0"
	"CrumbleShaking 0.94 0.60 0.30 0.15"
	"CrumbleFallen 0.40 0.30 0.22 0.0"
	"CrumbleReturning 0.66 0.62 0.54 0.0"
	"MoverMoving 0.38 0.86 0.36 0.0"
	"MoverWaiting 0.20 0.54 0.30 0.0"
	"GateClosed 0.84 0.18 0.20 0.0"
	"GateMoving 0.96 0.72 0.18 0.0"
	"GateOpen 0.56 0.90 0.32 0.0"
	"CheckpointInactive 0.50 0.52 0.56 0.0"
	"CheckpointActive 0.24 0.96 0.92 0.0"
	"Goal 0.80 0.36 0.98 0.2"
)

# The player's two silhouettes, drawn after everything else with a render state of their own, one
# fragment shader each from silhouette.<language>.in: the name (the file is
# silhouette_<name>.shader) and a flat colour as red green blue alpha. The player's shows the
# player where the level hides it, so it stands apart from the roof and wall tints; the ghost's is
# the best run, see-through.
set(BRENVIK_SILHOUETTES
	"player 0.98 0.92 0.30 1.0"
	"ghost 0.70 0.90 1.00 0.45"
)

# One row of a five-field table (BRENVIK_TINTS: name, r, g, b, pulse; BRENVIK_SILHOUETTES: name,
# r, g, b, alpha) into the caller's <prefix>_NAME (in lower case), <prefix>_RED, <prefix>_GREEN,
# <prefix>_BLUE and <prefix>_<fifth>.
function(brenvik_read_row row prefix fifth)
	separate_arguments(fields UNIX_COMMAND "${row}")
	list(GET fields 0 name)
	string(TOLOWER "${name}" name)
	set(${prefix}_NAME "${name}" PARENT_SCOPE)
	set(index 1)
	foreach(field RED GREEN BLUE ${fifth})
		list(GET fields ${index} value)
		set(${prefix}_${field} "${value}" PARENT_SCOPE)
		math(EXPR index "${index} + 1")
	endforeach()
endfunction()

# A five-field table as C++ initialisers, one "{name, r, g, b, x}," line each, for the generated
# headers of the code that draws them without their shaders (tests, benchmarks).
function(brenvik_tint_rows out_rows table)
	set(rows "")
	foreach(row IN LISTS ${table})
		brenvik_read_row("${row}" row LAST)
		string(APPEND rows "\t\t{\"${row_NAME}\", ${row_RED}f, ${row_GREEN}f, ${row_BLUE}f, ${row_LAST}f},\n")
	endforeach()
	set(${out_rows} "${rows}" PARENT_SCOPE)
endfunction()

# BRENVIK_TINTS as the body of an X-macro, one "X(Name, "tint_name") \" line per tint in order, for
# the game's generated tint list: the enum and the shader names then cannot disagree.
function(brenvik_tint_list out_lines)
	set(lines "")
	foreach(tint IN LISTS BRENVIK_TINTS)
		separate_arguments(fields UNIX_COMMAND "${tint}")
		list(GET fields 0 name)
		string(TOLOWER "${name}" file)
		string(APPEND lines "\tX(${name}, \"tint_${file}\") \\\n")
	endforeach()
	set(${out_lines} "${lines}" PARENT_SCOPE)
endfunction()
