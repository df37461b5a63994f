// CourseFile: reads a .coursebin file (Game/Course/CourseFileFormat.h) into an sCourse, checking
// strictly what the game relies on: the header, the size against the counts, the version, every
// text and embedded file inside the block, finite numbers, the counts the game can hold, the
// times and sizes a course may have. It does not check the embedded meshes and colliders: their
// own loaders do, when the game makes them. One line, naming the file, on any failure. Any thread.
#pragma once

#include "sCourse.h"

#include <Platform/cOutcome.h>

#include <cstdint>
#include <vector>

namespace brenvik::CourseFile
{
	// Reads and checks i_path into o_course, which is empty on failure.
	cOutcome Load(const char* i_path, sCourse& o_course);
	// The same from the file's bytes, taken over; i_path stands for the file in the lines.
	cOutcome Read(std::vector<uint8_t> i_bytes, const char* i_path, sCourse& o_course);
}
