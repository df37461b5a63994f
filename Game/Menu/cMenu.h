// cMenu: one menu as data, a title and a list of items (each its text, an optional value text,
// and what choosing it or pressing left or right on it does), with the selected item. It moves
// the selection and calls the items' handlers from one pass's sMenuInput; it does not draw
// (MenuDrawing does) and plays no sound (it says what happened, its caller plays it).
// Application-loop thread: the thread that owns it alone touches it.
#pragma once

#include "sMenuInput.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brenvik
{
	// In window pixels, as the overlay places things.
	struct sMenuBox
	{
		float left = 0.0f;
		float top = 0.0f;
		float width = 0.0f;
		float height = 0.0f;

		bool Holds(const float i_x, const float i_y) const
		{
			return i_x >= left && i_x < left + width && i_y >= top && i_y < top + height;
		}
	};

	// What a pass of input did to a menu: each has its own short sound.
	enum class eMenuEvent : uint8_t
	{
		None,
		Moved,
		Changed,
		Chosen,
		Back,
	};

	class cMenu
	{
	public:
		using tHandler = std::function<void()>;

		struct sItem
		{
			std::string text;
			// Shown after the text (an option's setting, a course's best time); empty for none.
			std::string value;
			tHandler choose;
			// Without handlers, left and right do nothing on the item.
			tHandler left;
			tHandler right;
		};

		// Empties the menu and names it i_title; the selection goes back to the first item.
		void Reset(const char* i_title);
		// Adds an item; its index is the number of items added before it.
		size_t Add(std::string i_text, tHandler i_choose, tHandler i_left = {}, tHandler i_right = {});
		void SetValue(size_t i_item, std::string i_value);
		// Selects item i_item, or the last one when there are fewer.
		void Select(size_t i_item);

		// Up and down move the selection (wrapping), left and right change the selected item, choose calls its
		// handler, back is reported for the caller to act on; a moved pointer selects the item under it (by
		// i_boxes, the items' boxes as drawn) and a click on an item chooses it. One event, the first that applies.
		eMenuEvent Navigate(const sMenuInput& i_input, const std::vector<sMenuBox>& i_boxes);

		const std::string& GetTitle() const { return m_title; }
		const std::vector<sItem>& GetItems() const { return m_items; }
		size_t GetSelected() const { return m_selected; }
		// The selected item's text; empty for a menu without items.
		const std::string& GetSelectedText() const;

	private:
		// The pointer's part of Navigate; None when it did nothing.
		eMenuEvent FollowPointer(const sMenuInput& i_input, const std::vector<sMenuBox>& i_boxes);
		eMenuEvent Call(const tHandler& i_handler, eMenuEvent i_event) const;

		std::string m_title;
		std::vector<sItem> m_items;
		size_t m_selected = 0;
	};
}
