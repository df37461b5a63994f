// Renderer::sOverlay: the frame's screen overlay, text runs, filled rectangles and images placed
// in window pixels (origin top left), drawn after the world's pairs, blended, without depth, in the
// order they were added.
//
// A frame record holds one; the application-loop thread adds to the record it fills (the same
// rule as for the pairs, Renderer.h), the main thread draws it and empties it. Fixed capacity,
// never allocates: what does not fit is dropped, logged the first time.
#pragma once

#include <cmath>
#include <cstdint>

namespace brenvik
{
	class cOverlayImage;
}

namespace brenvik::Renderer
{
	inline constexpr uint8_t MaxOverlayTextCount = 48;
	inline constexpr uint8_t MaxOverlayTextLength = 64;
	inline constexpr uint8_t MaxOverlayRectangleCount = 32;
	// Each image is a draw of its own, so a frame holds few.
	inline constexpr uint8_t MaxOverlayImageCount = 8;

	struct sColor
	{
		float r = 0.0f;
		float g = 0.0f;
		float b = 0.0f;
		float a = 1.0f;
	};

	// A channel as the byte a vertex carries, clamped to 0 to 1.
	inline uint8_t ToChannelByte(const float i_channel)
	{
		return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(i_channel, 0.0f), 1.0f) * 255.0f));
	}

	struct sOverlayItem
	{
		enum class eKind : uint8_t
		{
			Text,
			Rectangle,
			Image,
		};

		eKind kind = eKind::Text;
		// Characters in text; a rectangle has none.
		uint8_t length = 0;
		// The top left corner in window pixels; a text run's is the top of its line box.
		float left = 0.0f;
		float top = 0.0f;
		// A rectangle's or an image's size in pixels.
		float width = 0.0f;
		float height = 0.0f;
		// A text run's size as a share of the font's, about its top left corner; 0 or less draws nothing.
		float scale = 1.0f;
		// An image's tint, which multiplies its pixels, alpha too.
		sColor color;
		// An image's place among the overlay's loaded images (cOverlayImage); 0 for a text run or a rectangle.
		uint8_t image = 0;
		char text[MaxOverlayTextLength] = {};
	};

	struct sOverlay
	{
		uint8_t itemCount = 0;
		uint8_t textCount = 0;
		uint8_t rectangleCount = 0;
		uint8_t imageCount = 0;
		// Its text runs are drawn at the larger text size (Overlay.h): the size chosen when they were added.
		bool isTextLarger = false;
		sOverlayItem items[MaxOverlayTextCount + MaxOverlayRectangleCount + MaxOverlayImageCount];

		// Adds a run of i_text with its line box's top left at (i_left, i_top), i_scale times the font's size; past 64
		// characters the rest is dropped.
		void AddText(float i_left, float i_top, const sColor& i_color, const char* i_text, float i_scale = 1.0f);
		// Adds a filled rectangle.
		void AddRectangle(float i_left, float i_top, float i_width, float i_height, const sColor& i_color);
		// Adds i_image stretched over the rectangle, its pixels times i_tint. An image not loaded adds nothing (the
		// first time logged).
		void AddImage(const cOverlayImage& i_image, float i_left, float i_top, float i_width, float i_height,
			const sColor& i_tint = {1.0f, 1.0f, 1.0f, 1.0f});
		// Empties the overlay.
		void Clear();
	};
}
