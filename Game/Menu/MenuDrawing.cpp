/*
 * Turns a menu and its notes into rectangles and text runs on the overlay of the frame being
 * filled. Lay measures everything at full size, shrinks it to fit the room and returns one layout;
 * Place and Submit both start from it, so the pointer's boxes match the drawn items only when both
 * get the same menu, notes and room. Widths are a count of chars times one advance, so the layout
 * relies on a fixed-width font.
 */
#include "MenuDrawing.h"

#include <Graphics/cFont.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>

#include <algorithm>
#include <cmath>

namespace brenvik::MenuDrawing
{
	namespace
	{
		constexpr Renderer::sColor TextColor{1.0f, 1.0f, 1.0f, 1.0f};
		constexpr Renderer::sColor TitleColor{1.0f, 0.85f, 0.3f, 1.0f};
		constexpr Renderer::sColor PanelColor{0.0f, 0.0f, 0.0f, 0.7f};
		constexpr Renderer::sColor SelectedColor{1.0f, 1.0f, 1.0f, 0.18f};
		constexpr Renderer::sColor CornerColor{0.8f, 0.8f, 0.8f, 1.0f};
		constexpr float CornerScale = 0.5f;

		// Where everything of a menu goes, in window pixels, at one scale.
		struct sLayout
		{
			float scale = 1.0f;
			// This and the lengths below already have the scale applied; do not multiply them by
			// it again.
			float lineHeight = 0.0f;
			float margin = 0.0f;
			sMenuBox panel;
			float notesTop = 0.0f;
			float itemsTop = 0.0f;
		};

		const cFont& Font()
		{
			return Renderer::GetOverlayFont();
		}

		size_t WidestItemText(const cMenu& i_menu)
		{
			size_t widest = 0;
			for (const cMenu::sItem& item : i_menu.GetItems())
			{
				widest = std::max(widest, item.text.size());
			}
			return widest;
		}

		// Measures items through ItemLine, so the marker and the padding before a value count too.
		// A note's tail shares its text's line, so the two are added.
		size_t CountWidestLine(const cMenu& i_menu, const std::span<const sMenuNote> i_notes)
		{
			size_t widest = i_menu.GetTitle().size();
			for (size_t item = 0; item < i_menu.GetItems().size(); ++item)
			{
				widest = std::max(widest, ItemLine(i_menu, item).size());
			}
			for (const sMenuNote& note : i_notes)
			{
				widest = std::max(widest, note.text.size() + note.tail.size());
			}
			return widest;
		}

		sLayout Lay(const cMenu& i_menu, const std::span<const sMenuNote> i_notes, const sMenuBox& i_room)
		{
			const float width = i_room.width;
			const float height = i_room.height;
			const float margin = std::round(Font().GetLineHeight() * 0.5f);
			// The title, a gap, the notes, a gap when there are any, the items.
			const float lineCount =
				static_cast<float>(2 + i_notes.size() + (i_notes.empty() ? 0 : 1) + i_menu.GetItems().size());
			const float textWidth = Font().GetAdvance() * static_cast<float>(CountWidestLine(i_menu, i_notes));
			const float fullWidth = textWidth + margin * 2.0f;
			// With 5 items and no notes this is 7 lines; 2 notes make it 10, as they bring a gap
			// of their own.
			const float fullHeight = Font().GetLineHeight() * lineCount + margin * 2.0f;
			sLayout layout;
			// The tighter direction decides, and 1 is the ceiling, so a menu is never enlarged.
			// Text and margins 1000 wide in a room that leaves 800 give 0.8. A room smaller than
			// its margins gives 0 rather than a negative scale.
			layout.scale = std::clamp(
				std::min((width - margin * 2.0f) / fullWidth, (height - margin * 2.0f) / fullHeight), 0.0f, 1.0f);
			layout.lineHeight = Font().GetLineHeight() * layout.scale;
			layout.margin = margin * layout.scale;
			layout.panel.width = std::round(fullWidth * layout.scale);
			layout.panel.height = std::round(fullHeight * layout.scale);
			layout.panel.left = std::round(i_room.left + (width - layout.panel.width) * 0.5f);
			layout.panel.top = std::round(i_room.top + (height - layout.panel.height) * 0.5f);
			// Two lines down: the title and the gap after it. itemsTop must skip the same lines
			// that lineCount counted, or the items would not fit the panel.
			layout.notesTop = layout.panel.top + layout.margin + layout.lineHeight * 2.0f;
			layout.itemsTop =
				layout.notesTop + layout.lineHeight * static_cast<float>(i_notes.size() + (i_notes.empty() ? 0 : 1));
			return layout;
		}

		void AddRun(const float i_left, const float i_top, const Renderer::sColor& i_color, const std::string& i_text,
			const float i_scale)
		{
			Renderer::s_frameBeingFilled->overlay.AddText(i_left, i_top, i_color, i_text.c_str(), i_scale);
		}
	}

	std::string ItemLine(const cMenu& i_menu, const size_t i_item)
	{
		const cMenu::sItem& item = i_menu.GetItems()[i_item];
		// Unselected items get spaces as wide as the marker, so texts do not shift when the
		// selection moves.
		std::string line = i_item == i_menu.GetSelected() ? Marker : std::string(std::string_view(Marker).size(), ' ');
		line += item.text;
		if (!item.value.empty())
		{
			// Lines the values up in one column: with a longest text of 10, a text of 4 gets 8
			// spaces. The widest includes this item, so the subtraction cannot go below zero.
			line.append(WidestItemText(i_menu) - item.text.size() + 2, ' ');
			line += item.value;
		}
		return line;
	}

	sMenuBox WholePicture()
	{
		return {0.0f, 0.0f, static_cast<float>(Renderer::GetSurfaceWidth()),
			static_cast<float>(Renderer::GetSurfaceHeight())};
	}

	std::vector<sMenuBox> Place(const cMenu& i_menu, const std::span<const sMenuNote> i_notes, const sMenuBox& i_room)
	{
		const sLayout layout = Lay(i_menu, i_notes, i_room);
		std::vector<sMenuBox> boxes;
		for (size_t item = 0; item < i_menu.GetItems().size(); ++item)
		{
			// As wide as the panel, like the selected item's band, and in item order, so a box's
			// index is its item's.
			boxes.push_back({layout.panel.left, layout.itemsTop + layout.lineHeight * static_cast<float>(item),
				layout.panel.width, layout.lineHeight});
		}
		return boxes;
	}

	void Submit(const cMenu& i_menu, const std::span<const sMenuNote> i_notes, const sMenuBox& i_room,
		const std::string& i_corner)
	{
		if (!Renderer::IsOverlayShown())
		{
			return;
		}
		Renderer::sOverlay& overlay = Renderer::s_frameBeingFilled->overlay;
		const sLayout layout = Lay(i_menu, i_notes, i_room);
		const sMenuBox& panel = layout.panel;
		overlay.AddRectangle(panel.left, panel.top, panel.width, panel.height, PanelColor);
		const float left = panel.left + layout.margin;
		AddRun(left, panel.top + layout.margin, TitleColor, i_menu.GetTitle(), layout.scale);
		float top = layout.notesTop;
		for (const sMenuNote& note : i_notes)
		{
			AddRun(left, top, TextColor, note.text, layout.scale);
			if (!note.tail.empty())
			{
				// The tail starts where the text ends: 12 chars at an advance of 10 and a scale of
				// 0.5 put it 60 pixels to the right.
				const float tailLeft = left + Font().GetAdvance() * static_cast<float>(note.text.size()) * layout.scale;
				AddRun(tailLeft, top, note.tailColor, note.tail, layout.scale);
			}
			top += layout.lineHeight;
		}
		for (size_t item = 0; item < i_menu.GetItems().size(); ++item)
		{
			const float itemTop = layout.itemsTop + layout.lineHeight * static_cast<float>(item);
			if (item == i_menu.GetSelected())
			{
				overlay.AddRectangle(panel.left, itemTop, panel.width, layout.lineHeight, SelectedColor);
			}
			AddRun(left, itemTop, TextColor, ItemLine(i_menu, item), layout.scale);
		}
		if (!i_corner.empty())
		{
			// Placed against the whole surface, not i_room, and at its own fixed scale; only the
			// margin follows the menu's scale.
			const auto width = static_cast<float>(Renderer::GetSurfaceWidth());
			const auto height = static_cast<float>(Renderer::GetSurfaceHeight());
			const float cornerWidth = Font().GetAdvance() * static_cast<float>(i_corner.size()) * CornerScale;
			AddRun(width - cornerWidth - layout.margin, height - Font().GetLineHeight() * CornerScale - layout.margin,
				CornerColor, i_corner, CornerScale);
		}
	}
}
