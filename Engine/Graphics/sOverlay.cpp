/*
 * Collects a frame's text runs, rectangles and images into one array, in call order. Each kind has
 * its own count and limit, while itemCount runs across all three. The array is as long as the
 * limits together (48 + 32 + 8 = 88), so checking the kind's own count is enough to keep an append
 * in bounds. While IsOverlayShown() is false the Add methods change nothing.
 */
#include "sOverlay.h"

#include "Overlay.h"

#include "cOverflowReport.h"
#include "cOverlayImage.h"

#include <Platform/Log.h>

namespace brenvik::Renderer
{
	namespace
	{
		// Shared by every sOverlay and untouched by Clear, so the drop counts are not per frame.
		cOverflowReport s_droppedTexts("overlay text runs beyond a frame's 48 were dropped");
		cOverflowReport s_droppedRectangles("overlay rectangles beyond a frame's 32 were dropped");
		cOverflowReport s_droppedImages("overlay images beyond a frame's 8 were dropped");
		cOverflowReport s_cutTexts("overlay text runs were cut to 64 characters");

		// A rectangle or an image: an item with a size and no text.
		sOverlayItem MakeBox(const sOverlayItem::eKind i_kind, const float i_left, const float i_top,
			const float i_width, const float i_height, const sColor& i_color, const uint8_t i_image)
		{
			// Starts from the defaults, so storing the result also wipes the text and length a
			// previous item left in that slot.
			sOverlayItem item;
			item.kind = i_kind;
			item.left = i_left;
			item.top = i_top;
			item.width = i_width;
			item.height = i_height;
			item.color = i_color;
			item.image = i_image;
			return item;
		}

		void ReportOnce(cOverflowReport& io_report, const char* const i_text)
		{
			if (io_report.CountDrop())
			{
				Log::Write("%s", i_text);
			}
		}
	}

	void sOverlay::AddText(
		const float i_left, const float i_top, const sColor& i_color, const char* const i_text, const float i_scale)
	{
		if (!IsOverlayShown())
		{
			return;
		}
		if (textCount >= MaxOverlayTextCount)
		{
			ReportOnce(s_droppedTexts, "Renderer: a frame's overlay holds at most 48 text runs; more were dropped");
			return;
		}
		// Set again by each accepted run, so the last one decides the size for all the frame's
		// text.
		isTextLarger = IsOverlayTextLarger();
		sOverlayItem& item = items[itemCount++];
		++textCount;
		item.kind = sOverlayItem::eKind::Text;
		// The slot may still hold an earlier frame's rectangle or image, so the fields a text run
		// uses are overwritten one by one; width and height keep their old values.
		item.image = 0;
		item.left = i_left;
		item.top = i_top;
		item.scale = i_scale;
		item.color = i_color;
		uint8_t length = 0;
		// The stored text gets no terminator; length alone marks its end. A string of 64
		// characters fits whole and is not reported, while one of 70 keeps its first 64 and is.
		for (; i_text[length] != '\0' && length < MaxOverlayTextLength; ++length)
		{
			item.text[length] = i_text[length];
		}
		item.length = length;
		if (i_text[length] != '\0')
		{
			ReportOnce(s_cutTexts,
				"Renderer: an overlay text run holds at most 64 characters; the rest of a longer one was dropped");
		}
	}

	void sOverlay::AddRectangle(
		const float i_left, const float i_top, const float i_width, const float i_height, const sColor& i_color)
	{
		if (!IsOverlayShown())
		{
			return;
		}
		if (rectangleCount >= MaxOverlayRectangleCount)
		{
			ReportOnce(
				s_droppedRectangles, "Renderer: a frame's overlay holds at most 32 rectangles; more were dropped");
			return;
		}
		++rectangleCount;
		items[itemCount++] = MakeBox(sOverlayItem::eKind::Rectangle, i_left, i_top, i_width, i_height, i_color, 0);
	}

	void sOverlay::AddImage(const cOverlayImage& i_image, const float i_left, const float i_top, const float i_width,
		const float i_height, const sColor& i_tint)
	{
		if (!IsOverlayShown())
		{
			return;
		}
		const uint8_t slot = i_image.GetSlot();
		// Tested before the limit, so an image that is not loaded takes none of the frame's 8
		// places.
		if (slot == 0)
		{
			i_image.ReportNotLoaded();
			return;
		}
		if (imageCount >= MaxOverlayImageCount)
		{
			ReportOnce(s_droppedImages, "Renderer: a frame's overlay holds at most 8 images; more were dropped");
			return;
		}
		++imageCount;
		items[itemCount++] = MakeBox(sOverlayItem::eKind::Image, i_left, i_top, i_width, i_height, i_tint, slot);
	}

	void sOverlay::Clear()
	{
		// Resetting the counts is enough: the items' old contents stay until an Add method
		// overwrites them.
		itemCount = 0;
		textCount = 0;
		rectangleCount = 0;
		imageCount = 0;
		isTextLarger = false;
	}
}
