// Renderer's screen overlay: after the world's pairs each frame draws the overlay its record
// holds (sOverlay.h) with one effect, one glyph atlas texture and one streaming vertex buffer,
// in one draw; each image (cOverlayImage) in between takes a draw of its own with the image
// effect, in the items' order. The font's pixel height follows the drawing surface's height, so
// text reads the same at any resolution.
//
// It lays out nothing beyond one line per text run, and never wraps or clips: a run may be drawn
// smaller than the font (its scale), so that its caller can make it fit. StartOverlay (or
// StartStandardOverlay) runs on the main thread after Renderer::Start (Renderer::Stop ends it);
// the metrics may be read, and text measured, on any thread once it has succeeded; SetOverlayShown
// before the loop starts; SetOverlayTextLarger on the loop thread, between frames.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cFont;
}

namespace brenvik::Renderer
{
	struct sOverlayItem;

	struct sOverlayDescription
	{
		const char* fontPath = nullptr;
		const char* vertexShaderPath = nullptr;
		const char* fragmentShaderPath = nullptr;
		// 0: follow the drawing surface's height.
		float pixelHeight = 0.0f;
		// The fragment shader images are drawn with (after the same vertex shader); null: images draw nothing.
		const char* imageFragmentShaderPath = nullptr;
	};

	// Where brenvik_add_engine_shaders builds the overlay's font and its three shaders.
	inline constexpr sOverlayDescription StandardOverlay{"data/fonts/DejaVuSansMono.ttf",
		"data/shaders/overlay/overlay_vertex.shader", "data/shaders/overlay/overlay_fragment.shader", 0.0f,
		"data/shaders/overlay/overlay_image_fragment.shader"};

	// Bakes the font and creates what the overlay draws with; stops at the first failure, each logged.
	cOutcome StartOverlay(const sOverlayDescription& i_description);
	// StartOverlay with the engine's standard files, its font at the surface's height.
	cOutcome StartStandardOverlay();
	// Releases what StartOverlay made, so that its effect is given back with the rest of the game's; a second call
	// does nothing.
	void StopOverlay();
	// The font's pixel height for a drawing surface i_height pixels tall.
	float GetOverlayPixelHeight(uint32_t i_height);
	// The loaded font at the text size chosen now (SetOverlayTextLarger); its metrics are how the overlay lays text
	// out.
	const cFont& GetOverlayFont();

	// How much larger the larger text size draws every text run, its glyphs and its font's metrics.
	inline constexpr float OverlayLargerTextScale = 1.25f;
	// The larger text size (true) or the font's own. The text runs added from now on are drawn at it, and
	// GetOverlayFont and MeasureOverlayText answer for it, so that a layout made with them fits. The loop thread,
	// in a step or before it fills a record; off by default.
	void SetOverlayTextLarger(bool i_isLarger);
	bool IsOverlayTextLarger();

	// In window pixels.
	struct sOverlayBounds
	{
		float left = 0.0f;
		float top = 0.0f;
		float right = 0.0f;
		float bottom = 0.0f;
	};
	// The smallest box holding every glyph of the text run i_item as it is drawn; false for a run with no ink.
	bool MeasureOverlayText(const sOverlayItem& i_item, sOverlayBounds& o_bounds);

	// Off: nothing is added to an overlay and nothing of it is drawn. On by default.
	void SetOverlayShown(bool i_isShown);
	bool IsOverlayShown();
}
