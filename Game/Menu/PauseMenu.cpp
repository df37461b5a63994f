// The pause menu: the run paused as P pauses it, and what a player may do from there.
#include "cMenus.h"

#include "cParvelle.h"

namespace brenvik
{
	void cMenus::ShowPause()
	{
		Show(eScreen::Pause);
		m_menu.Reset("Paused");
		m_menu.Add("Resume", [this] { LeaveToRun(false); });
		m_menu.Add("Restart", [this] { LeaveToRun(true); });
		m_menu.Add("Options", [this] { ShowOptions(eScreen::Pause); });
		m_menu.Add("Course select", [this] { ShowCourseSelect(); });
		m_menu.Add("Quit", [this] { m_game.RequestExit(0); });
	}
}
