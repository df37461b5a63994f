// MenuDrawing: a menu on the screen overlay, centred: a dark panel holding its title, the
// screen's notes (lines of text, each with an optional coloured tail) and its items, the selected
// one with a marker before it (and a lighter band behind it), each item's value after the
// longest text. Smaller where it would not fit the picture. It lays out and submits; it neither
// reads input nor keeps anything. Application-loop thread, while it fills a frame record (Place
// on any thread once the overlay has started).
#pragma once

#include "cMenu.h"

#include <Graphics/sOverlay.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace brenvik
{
	struct sMenuNote
	{
		sMenuNote(
			std::string i_text, std::string i_tail = {}, const Renderer::sColor& i_tailColor = {1.0f, 1.0f, 1.0f, 1.0f})
			: text(std::move(i_text)), tail(std::move(i_tail)), tailColor(i_tailColor)
		{
		}

		std::string text;
		// Drawn right after text, in its own colour (a difference in green or red); empty for none.
		std::string tail;
		Renderer::sColor tailColor{1.0f, 1.0f, 1.0f, 1.0f};
	};
}

namespace brenvik::MenuDrawing
{
	// What marks the selected item, so that it reads without colour.
	inline constexpr const char* Marker = "> ";

	// The whole picture, where a menu is centred unless it is given room of its own.
	sMenuBox WholePicture();
	// The items' boxes as Submit draws them with i_notes in i_room, for the pointer.
	std::vector<sMenuBox> Place(const cMenu& i_menu, std::span<const sMenuNote> i_notes, const sMenuBox& i_room);
	// Submits the menu centred in i_room with i_notes between its title and its items, and i_corner (the version,
	// say) small at the picture's bottom right when it is not empty.
	void Submit(const cMenu& i_menu, std::span<const sMenuNote> i_notes, const sMenuBox& i_room,
		const std::string& i_corner = {});
	// The text of item i_item's run as Submit draws it: the marker or its room, the text, the value.
	std::string ItemLine(const cMenu& i_menu, size_t i_item);
}
