// The course select: every course with its best, its medal and the three medal times of the
// selected one; any course in any order.
#include "cMenus.h"

#include "cParvelle.h"
#include "Run/RunTimeText.h"

#include <cstdio>

namespace brenvik
{
	namespace
	{
		constexpr const char* MedalNames[] = {"Gold", "Silver", "Bronze", "no medal"};

		std::string TimeText(const float i_seconds)
		{
			char text[RunTimeText::MaxLength];
			RunTimeText::FormatRunTime(i_seconds, text);
			return text;
		}

		std::string BestText(const sCourseEntry& i_entry)
		{
			if (!i_entry.hasBest)
			{
				return "-:--.--";
			}
			return TimeText(i_entry.bestTime) + "  " + MedalNames[static_cast<size_t>(i_entry.medal)];
		}
	}

	void cMenus::ShowCourseSelect()
	{
		if (m_game.m_isPaused)
		{
			m_game.Resume();
		}
		Show(eScreen::CourseSelect);
		m_menu.Reset("Courses");
		for (size_t index = 0; index < m_courses.size(); ++index)
		{
			const size_t item = m_menu.Add(m_courses[index].displayName, [this, index] { ChooseCourse(index); });
			m_menu.SetValue(item, BestText(m_courses[index]));
		}
		// The course played is the one selected: rooftops on a first start.
		m_menu.Select(CourseList::Find(m_courses, m_game.GetCourseName()));
		WriteCourseNotes();
	}

	void cMenus::WriteCourseNotes()
	{
		m_notes.clear();
		if (m_courses.empty())
		{
			return;
		}
		const sCourseEntry& entry = m_courses[m_menu.GetSelected()];
		char line[Renderer::MaxOverlayTextLength];
		std::snprintf(line, sizeof line, "Gold %s  Silver %s  Bronze %s", TimeText(entry.medalTimes[0]).c_str(),
			TimeText(entry.medalTimes[1]).c_str(), TimeText(entry.medalTimes[2]).c_str());
		m_notes.push_back({line});
	}
}
