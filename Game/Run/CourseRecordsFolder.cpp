#include "CourseRecordsFolder.h"

#include "cRecordKeeper.h"

#include <Platform/cFileLock.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/MoveAside.h>
#include <Platform/Os.h>
#include <Platform/UserDataFolder.h>

#include <filesystem>
#include <vector>

namespace brenvik::CourseRecordsFolder
{
	namespace
	{
		// best.replay (the first records' name) and best-<16 hex digits>.replay.
		bool IsBestReplayName(const std::string& i_name)
		{
			return i_name.starts_with("best") && i_name.ends_with(".replay");
		}

		std::vector<std::string> BestReplayNames(const std::string& i_folder)
		{
			std::vector<std::string> names;
			std::error_code error;
			for (std::filesystem::directory_iterator entry(Locations::ToPath(i_folder), error);
				 !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
			{
				const std::string name = Locations::ToUtf8(entry->path().filename());
				std::error_code typeError;
				if (IsBestReplayName(name) && entry->is_regular_file(typeError))
				{
					names.push_back(name);
				}
			}
			return names;
		}

		// Moves i_name from i_from to i_to. A move cut short between its link and its unlink left the file under
		// both names: the old one then goes.
		cOutcome Move(
			const std::string& i_from, const std::string& i_to, const char* const i_name, std::string& o_problem)
		{
			const std::string from = i_from + "/" + i_name;
			const std::string to = i_to + "/" + i_name;
			const cOutcome moved = Os::MoveWithoutReplacing(from.c_str(), to.c_str(), o_problem);
			if (moved != Outcomes::InvalidFile)
			{
				return moved;
			}
			std::error_code error;
			if (!std::filesystem::equivalent(Locations::ToPath(from), Locations::ToPath(to), error))
			{
				o_problem = to + " is another file";
				return moved;
			}
			std::filesystem::remove(Locations::ToPath(from), error);
			if (error)
			{
				o_problem = "can't remove " + from + " (" + error.message() + ")";
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}

		// o_hasMoved: this program moved the records file (and so the rest before it).
		cOutcome MoveAll(
			const std::string& i_dataHome, const std::string& i_course, bool& o_hasMoved, std::string& o_problem)
		{
			Sync::cFileLock homeLock;
			Sync::cFileLock courseLock;
			cOutcome step = homeLock.Lock((i_dataHome + "/" + cRecordKeeper::LockName).c_str(), o_problem);
			// Another program may have moved them while this one waited.
			if (!step || !Os::DoesPathExist((i_dataHome + "/" + cRecordKeeper::RecordsName).c_str()))
			{
				return step;
			}
			step = Os::MakePrivateFolder(i_course, o_problem);
			if (step)
			{
				step = courseLock.Lock((i_course + "/" + cRecordKeeper::LockName).c_str(), o_problem);
			}
			// The replays before the record: a record never stands where the replay it names is not.
			for (const std::string& replay : BestReplayNames(i_dataHome))
			{
				if (step)
				{
					step = Move(i_dataHome, i_course, replay.c_str(), o_problem);
				}
			}
			if (step)
			{
				step = Move(i_dataHome, i_course, cRecordKeeper::RecordsName, o_problem);
			}
			o_hasMoved = step.Succeeded();
			return step;
		}
	}

	std::string Of(const std::string& i_dataHome, const std::string& i_course)
	{
		return i_dataHome + "/courses/" + i_course;
	}

	void MoveOldRecords(const std::string& i_dataHome)
	{
		// The usual start: nothing of before, and no lock file made for it.
		if (!Os::DoesPathExist((i_dataHome + "/" + cRecordKeeper::RecordsName).c_str()))
		{
			return;
		}
		const std::string course = Of(i_dataHome, FirstCourseName);
		std::string problem;
		bool hasMoved = false;
		if (!MoveAll(i_dataHome, course, hasMoved, problem))
		{
			Log::Write("Parvelle: the records in %s can't be moved to %s: %s; they stay there until the next start",
				i_dataHome.c_str(), course.c_str(), problem.c_str());
			return;
		}
		if (hasMoved)
		{
			Log::Write("Parvelle: the records in %s are of the course %s and were moved to %s", i_dataHome.c_str(),
				FirstCourseName, course.c_str());
		}
	}
}
