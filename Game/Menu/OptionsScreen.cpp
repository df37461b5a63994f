// The options screen, reached from the title and the pause menu.
#include "cMenus.h"

namespace brenvik
{
	void cMenus::ShowOptions(const eScreen i_back)
	{
		m_optionsBack = i_back;
		Show(eScreen::Options);
		m_menu.Reset("Options");
		m_menu.Add("Back", [this] { GoBack(); });
	}
}
