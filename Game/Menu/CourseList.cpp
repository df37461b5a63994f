/*
 * Builds the course select's entries from the files on disk. Read walks the folder for names,
 * loads each course for its shown name and medal times, then passes any time on record to
 * KeepBest, which settles the best and its medal together. KeepBest works on an entry already
 * built as well, so a later time is judged the same way.
 */
#include "CourseList.h"

#include "Course/CourseFile.h"
#include "Run/CourseRecordsFolder.h"
#include "Run/RecordsFile.h"

#include <Platform/Locations.h>
#include <Platform/Os.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace brenvik::CourseList
{
	namespace
	{
		constexpr std::string_view CourseExtension = ".coursebin";

		std::vector<std::string> FindCourseNames(const char* const i_folder)
		{
			std::vector<std::string> names;
			std::error_code error;
			// The error_code forms do not throw: a folder that cannot be opened gives an empty
			// list, and a failure partway keeps the names found so far.
			for (std::filesystem::directory_iterator entry(Locations::ToPath(i_folder), error);
				 !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
			{
				const std::string file = Locations::ToUtf8(entry->path().filename());
				// Strictly longer, so a file called just .coursebin does not become a course with
				// an empty name.
				if (file.size() > CourseExtension.size() && file.ends_with(CourseExtension))
				{
					names.push_back(file.substr(0, file.size() - CourseExtension.size()));
				}
			}
			std::sort(names.begin(), names.end(),
				[](const std::string& i_a, const std::string& i_b)
				{
					// The first course decides only when exactly one side is it; otherwise names
					// do, which keeps the order strict, as std::sort requires.
					const bool isAFirst = i_a == CourseRecordsFolder::FirstCourseName;
					const bool isBFirst = i_b == CourseRecordsFolder::FirstCourseName;
					return isAFirst != isBFirst ? isAFirst : i_a < i_b;
				});
			return names;
		}

		// The best time on record for a course of i_splitCount splits; false for none or one that does not read.
		bool ReadBest(
			const std::string& i_dataHome, const std::string& i_course, const size_t i_splitCount, float& o_best)
		{
			if (i_dataHome.empty())
			{
				return false;
			}
			const std::string path = CourseRecordsFolder::Of(i_dataHome, i_course) + "/records";
			sFileContents contents;
			if (!Os::ReadWholeFileUpTo(path.c_str(), RecordsFile::LargestSize, contents))
			{
				return false;
			}
			const std::string_view text(reinterpret_cast<const char*>(contents.data), contents.size);
			sRecord record;
			std::string problem;
			// The text is a view into contents, so parsing must come before Free. o_best is
			// written even when parsing fails: it counts only with a true result.
			const bool isRead = RecordsFile::Parse(text, i_splitCount, record, problem);
			contents.Free();
			o_best = record.bestTime;
			return isRead;
		}
	}

	std::vector<sCourseEntry> Read(const char* const i_coursesFolder, const std::string& i_dataHome)
	{
		std::vector<sCourseEntry> entries;
		for (const std::string& name : FindCourseNames(i_coursesFolder))
		{
			sCourse course;
			const std::string path = std::string(i_coursesFolder) + "/" + name + std::string(CourseExtension);
			if (!CourseFile::Load(path.c_str(), course))
			{
				continue;
			}
			sCourseEntry entry;
			entry.name = name;
			entry.displayName = course.Text(course.header->name);
			for (const eMedal medal : {eMedal::Gold, eMedal::Silver, eMedal::Bronze})
			{
				entry.medalTimes[static_cast<size_t>(medal)] = Medal::GetTime(*course.header, medal);
			}
			float best = 0.0f;
			// The start's marker has no split, so 5 checkpoints mean 4 splits.
			if (ReadBest(i_dataHome, name, course.header->checkpointCount - 1, best))
			{
				KeepBest(entry, best);
			}
			entries.push_back(std::move(entry));
		}
		return entries;
	}

	void KeepBest(sCourseEntry& io_entry, const float i_seconds)
	{
		if (io_entry.hasBest && io_entry.bestTime <= i_seconds)
		{
			return;
		}
		io_entry.hasBest = true;
		io_entry.bestTime = i_seconds;
		// Medal::Win compares as the screen shows times, against the medals' own times.
		CourseFormat::sHeader medals{};
		// Read fills these by the medal's number, so gold, silver and bronze must stay 0, 1 and 2.
		medals.gold = io_entry.medalTimes[0];
		medals.silver = io_entry.medalTimes[1];
		medals.bronze = io_entry.medalTimes[2];
		io_entry.medal = Medal::Win(medals, i_seconds);
	}

	size_t Find(const std::vector<sCourseEntry>& i_entries, const std::string& i_name)
	{
		const auto found = std::find_if(i_entries.begin(), i_entries.end(),
			[&i_name](const sCourseEntry& i_entry) { return i_entry.name == i_name; });
		// An empty list gives 0 too, so check for that before indexing.
		return found == i_entries.end() ? 0 : static_cast<size_t>(found - i_entries.begin());
	}
}
