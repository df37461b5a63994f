// The results at the goal: the run against the record, checkpoint by checkpoint, over the paused
// game, which has already set up the next run.
#include "cMenus.h"

#include "cParvelle.h"
#include "Run/RunTimeText.h"

#include <cstdio>

namespace brenvik
{
	namespace
	{
		constexpr Renderer::sColor AheadColor{0.35f, 0.95f, 0.35f, 1.0f};
		constexpr Renderer::sColor BehindColor{1.0f, 0.35f, 0.3f, 1.0f};
		constexpr Renderer::sColor EvenColor{1.0f, 1.0f, 1.0f, 1.0f};
		// Indexed by the numeric value of eMedal, so the words must stand in that enum's order.
		constexpr const char* MedalWords[] = {"gold medal", "silver medal", "bronze medal", "no medal"};
		constexpr const char* NoTime = "-:--.--";

		std::string TimeOr(const bool i_has, const float i_seconds)
		{
			char text[RunTimeText::MaxLength];
			RunTimeText::FormatRunTime(i_seconds, text);
			// The time is formatted either way and dropped when there is none. The returned string
			// copies the text before the local buffer goes.
			return i_has ? text : NoTime;
		}

		// The difference as the HUD writes it (its sign says ahead or behind without the colour).
		sMenuNote WithDifference(std::string i_text, const bool i_has, const int64_t i_hundredths)
		{
			if (!i_has)
			{
				return {std::move(i_text)};
			}
			char text[RunTimeText::MaxLength];
			RunTimeText::FormatDifference(i_hundredths, text);
			// Negative means less time than the record: -16 hundredths is ahead, 16 is behind, and
			// exactly 0 gets the even colour.
			const Renderer::sColor color = i_hundredths < 0 ? AheadColor : i_hundredths > 0 ? BehindColor : EvenColor;
			return {std::move(i_text), text, color};
		}
	}

	void cMenus::ShowResults()
	{
		if (!m_isEnabled)
		{
			return;
		}
		const cParvelle& game = m_game;
		const cRun& run = game.m_run;
		// Of also merges this run's parts into m_bestSegments, so calling it again is not a mere
		// read.
		m_results = RunResults::Of(*game.GetCourse().header, run.GetSplits(), run.GetTime(), run.GetComparedBestRun(),
			run.GetFallCount(), m_bestSegments);
		if (game.m_records->IsKeeping() && !m_courses.empty())
		{
			// Find's result is used as an index, hence the check above that the list is not empty.
			CourseList::KeepBest(m_courses[CourseList::Find(m_courses, game.GetCourseName())], run.GetTime());
		}
		if (!m_game.m_isPaused)
		{
			m_game.Pause();
		}
		// Show clears the notes, so it has to run before WriteResultNotes adds its own.
		Show(eScreen::Results);
		m_menu.Reset("Results");
		m_menu.Add("Retry", [this] { LeaveToRun(false); });
		m_menu.Add("Next course",
			[this]
			{
				const size_t next = CourseList::Find(m_courses, m_game.GetCourseName()) + 1;
				// Past the last course the choice wraps to the first: with 3 courses, index 2
				// gives 3, which becomes 0. If that is the course already played, ChooseCourse
				// restarts it.
				ChooseCourse(next < m_courses.size() ? next : 0);
			});
		m_menu.Add("Course select", [this] { ShowCourseSelect(); });
		WriteResultNotes();
	}

	void cMenus::WriteResultNotes()
	{
		const sRunResults& results = m_results;
		m_notes.push_back(
			WithDifference("Time    " + TimeOr(true, results.time) + "  ", results.hasRecord, results.difference));
		m_notes.push_back({std::string("Medal   ") + MedalWords[static_cast<size_t>(results.medal)]});
		m_notes.push_back({"        this run  record"});
		char line[Renderer::MaxOverlayTextLength];
		for (uint32_t index = 0; index < results.splitCount; ++index)
		{
			const sRunResults::sSplit& split = results.splits[index];
			// "CP ", the number padded to four and a space make eight characters, so the times
			// start under the header's "this run". The c_str() pointers stay valid because their
			// temporary strings live until the call ends.
			std::snprintf(line, sizeof line, "CP %-4u %-8s  %-8s  ", index + 1, TimeOr(split.hasRun, split.run).c_str(),
				TimeOr(split.hasRecord, split.record).c_str());
			// A checkpoint missed by either run shows the placeholder for that time and no
			// difference.
			m_notes.push_back(WithDifference(line, split.hasRun && split.hasRecord, split.difference));
		}
		m_notes.push_back({"Sum of best splits  " + TimeOr(results.hasBestSum, results.bestSum)});
		std::snprintf(line, sizeof line, "Falls   %u", results.falls);
		m_notes.push_back({line});
	}
}
