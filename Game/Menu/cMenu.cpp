/*
 * Holds a menu's items and turns one pass of input into at most one event. Navigate takes back
 * first, then the pointer, then the keys, and runs the chosen item's handler through Call.
 * Handlers may reset and refill the same menu, so nothing may rely on an item once its handler has
 * run. While there are items, the selection stays a valid index.
 */
#include "cMenu.h"

#include <algorithm>
#include <utility>

namespace brenvik
{
	void cMenu::Reset(const char* const i_title)
	{
		m_title = i_title;
		m_items.clear();
		m_selected = 0;
	}

	size_t cMenu::Add(std::string i_text, tHandler i_choose, tHandler i_left, tHandler i_right)
	{
		m_items.push_back({std::move(i_text), {}, std::move(i_choose), std::move(i_left), std::move(i_right)});
		return m_items.size() - 1;
	}

	void cMenu::SetValue(const size_t i_item, std::string i_value)
	{
		if (i_item < m_items.size())
		{
			m_items[i_item].value = std::move(i_value);
		}
	}

	void cMenu::Select(const size_t i_item)
	{
		// The empty case comes first because size() - 1 would wrap on an empty list.
		m_selected = m_items.empty() ? 0 : std::min(i_item, m_items.size() - 1);
	}

	const std::string& cMenu::GetSelectedText() const
	{
		// Static, so the returned reference outlives the call.
		static const std::string none;
		return m_items.empty() ? none : m_items[m_selected].text;
	}

	eMenuEvent cMenu::Navigate(const sMenuInput& i_input, const std::vector<sMenuBox>& i_boxes)
	{
		// Tested before the empty check, so a menu without items can still be left.
		if (i_input.isBackPressed)
		{
			return eMenuEvent::Back;
		}
		if (m_items.empty())
		{
			return eMenuEvent::None;
		}
		// A pointer resting on the selected item, or on none, gives None and lets the keys act.
		if (const eMenuEvent pointed = FollowPointer(i_input, i_boxes); pointed != eMenuEvent::None)
		{
			return pointed;
		}
		const size_t count = m_items.size();
		if (i_input.isUpPressed != i_input.isDownPressed)
		{
			// Going up adds count - 1 because the index is unsigned: with 4 items, up from 0 gives
			// 3, and down from 3 gives 0.
			m_selected = (m_selected + (i_input.isUpPressed ? count - 1 : 1)) % count;
			return eMenuEvent::Moved;
		}
		// This reference dies if the handler resets the menu, so each use of it returns straight
		// after Call.
		const sItem& item = m_items[m_selected];
		if (i_input.isChoosePressed)
		{
			return Call(item.choose, eMenuEvent::Chosen);
		}
		if (i_input.isLeftPressed != i_input.isRightPressed)
		{
			return Call(i_input.isLeftPressed ? item.left : item.right, eMenuEvent::Changed);
		}
		return eMenuEvent::None;
	}

	eMenuEvent cMenu::FollowPointer(const sMenuInput& i_input, const std::vector<sMenuBox>& i_boxes)
	{
		if (!i_input.hasPointerMoved && !i_input.isPointerClicked)
		{
			return eMenuEvent::None;
		}
		// Bounded by both lists, as the boxes come from the caller and may not match the items in
		// number.
		for (size_t item = 0; item < i_boxes.size() && item < m_items.size(); ++item)
		{
			if (!i_boxes[item].Holds(i_input.pointerX, i_input.pointerY))
			{
				continue;
			}
			// Compared before the selection is overwritten, so that moving within one item reports
			// nothing.
			const bool isMove = item != m_selected;
			m_selected = item;
			if (i_input.isPointerClicked)
			{
				return Call(m_items[item].choose, eMenuEvent::Chosen);
			}
			return isMove ? eMenuEvent::Moved : eMenuEvent::None;
		}
		return eMenuEvent::None;
	}

	eMenuEvent cMenu::Call(const tHandler& i_handler, const eMenuEvent i_event) const
	{
		// A handler may rebuild this very menu, so it is called from a copy.
		if (!i_handler)
		{
			return eMenuEvent::None;
		}
		// Reset would destroy the stored function while it runs; the copy keeps it and its
		// captures alive.
		const tHandler handler = i_handler;
		handler();
		return i_event;
	}
}
