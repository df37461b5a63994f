// The title: the game's name over the course's slow pan, the version in a corner.
#include "cMenus.h"

#include "cParvelle.h"

namespace brenvik
{
	void cMenus::ShowTitle()
	{
		if (m_game.m_isPaused)
		{
			// The world stands by itself while a menu shows; unpaused, the pan moves again.
			m_game.Resume();
		}
		Show(eScreen::Title);
		m_menu.Reset("Parvelle");
		m_menu.Add("Play", [this] { ShowCourseSelect(); });
		m_menu.Add("Options", [this] { ShowOptions(eScreen::Title); });
		m_menu.Add("Quit", [this] { m_game.RequestExit(0); });
	}
}
