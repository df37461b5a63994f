// CourseList: the courses a player can choose, as the built data holds them (every
// data/courses/NAME.coursebin that reads as a course), each with its name shown, its three medal
// times and the player's best on record (from courses/NAME/records in the data home, read only:
// a damaged file counts as none here, and the game's record keeper judges it when the course is
// played). The first course (rooftops) comes first, the others by name. It changes no file.
// Main thread (or any one thread at a time).
#pragma once

#include "Run/Medal.h"

#include <string>
#include <vector>

namespace brenvik
{
	struct sCourseEntry
	{
		// The file's name, as --course takes it.
		std::string name;
		std::string displayName;
		float medalTimes[3] = {};
		bool hasBest = false;
		float bestTime = 0.0f;
		// The medal the best won; None without one.
		eMedal medal = eMedal::None;
	};
}

namespace brenvik::CourseList
{
	// The courses of i_coursesFolder (data/courses), with the records of i_dataHome ("" for none); a file that
	// does not read as a course is left out, with its line.
	std::vector<sCourseEntry> Read(const char* i_coursesFolder, const std::string& i_dataHome);
	// i_entry's best as a finished run of i_seconds would leave it, and its medal with it.
	void KeepBest(sCourseEntry& io_entry, float i_seconds);
	// The index of the course named i_name, or 0 when there is none.
	size_t Find(const std::vector<sCourseEntry>& i_entries, const std::string& i_name);
}
