// The "course" kind: a course source (Assets/courses/NAME.lua, the format the README describes)
// built into the .coursebin file the game reads (Game/Course/CourseFileFormat.h states its
// layout). The builder makes the mesh and collider bytes of each box piece, kill zone and gate
// trigger with the mesh and collider kinds' own writers and puts them in the file; a named mesh or
// collider stays a name, loaded by the game from data/. Beside the checks of every builder it
// refuses what the game would refuse: medals out of order, too few or too many checkpoints, a
// mover whose ends are one place, a named source that does not exist, and a reference replay that
// the replay kind refuses. Single-threaded.
#pragma once

#include "Builders.h"

#include <string>

namespace brenvik::Assets
{
	bool BuildCourse(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
}
