// CourseRecordsFolder: where each course's records are kept in the player's data home
// (courses/<course>/: its records, its best run's replay and the lock its programs take turns
// at), and the move of the records a program of before courses kept in the data home itself
// into the folder of the one course there was, rooftops.
//
// The move takes the data home's records.lock (the lock a program of before courses writes
// under) and then the course folder's, and moves each file without replacing one: the replays
// first, the records file that names one last. A program killed at any point leaves every file
// whole in one of the two places, and the next start finishes the move. It reads no file's
// contents: the course folder's reader judges the records as it judges its own. Main thread,
// before the records are loaded.
#pragma once

#include <string>

namespace brenvik::CourseRecordsFolder
{
	// The course the records of before courses were made on.
	inline constexpr const char* FirstCourseName = "rooftops";

	// The folder of i_course's records in the data home i_dataHome.
	std::string Of(const std::string& i_dataHome, const std::string& i_course);
	// Moves records of before courses in i_dataHome into FirstCourseName's folder, with one log line when it
	// moved them and one when it could not (they stay, for the next start); nothing when there are none.
	void MoveOldRecords(const std::string& i_dataHome);
}
