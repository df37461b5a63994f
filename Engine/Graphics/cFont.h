// cFont: a TrueType font baked once into an 8-bit glyph atlas (printable ASCII at one pixel
// height), and the layout of text with it: where each glyph's box lies and which part of the
// atlas it shows. Everything outside printable ASCII shows as '?'.
//
// It does not draw or touch the graphics interface; the overlay uploads its atlas. Load and
// Release run on the main thread; the const functions may run on any thread once loaded.
#pragma once

#include <Platform/cOutcome.h>

#include <cstdint>
#include <vector>

namespace brenvik
{
	class cFont
	{
	public:
		// A glyph's box in pixels and its part of the atlas (0 to 1, top row first).
		struct sGlyphQuad
		{
			float left, top, right, bottom;
			float u0, v0, u1, v1;
		};

		// Reads the file and bakes the atlas; on failure logs "Failed to load the font file %s: ..." and holds nothing.
		cOutcome Load(const char* i_path, float i_pixelHeight);
		// Forgets the atlas.
		void Release();
		// i_font's layout i_scale times as large: every glyph's box, the pen's steps and the line grow, each box
		// showing the same part of i_font's atlas, which this font does not hold. i_font's own
		// drawing is unchanged. Main thread, with i_font loaded.
		void CopyScaled(const cFont& i_font, float i_scale);

		// The quad of i_character with the pen at io_penX on a line whose box starts at i_lineTop; moves the pen on.
		// False for a character with no ink (a space), whose pen still moves.
		bool GetQuad(char i_character, float& io_penX, float i_lineTop, sGlyphQuad& o_quad) const;
		// The pen's step per character: the font is monospaced.
		float GetAdvance() const { return m_advance; }
		// From the line box's top to its bottom.
		float GetLineHeight() const { return m_lineHeight; }
		// The centre of a fully inked texel, for filled rectangles.
		float GetSolidU() const { return m_solidU; }
		float GetSolidV() const { return m_solidV; }

		const uint8_t* GetAtlas() const { return m_atlas.data(); }
		uint32_t GetAtlasWidth() const { return m_atlasWidth; }
		uint32_t GetAtlasHeight() const { return m_atlasHeight; }

	private:
		struct sBakedGlyph
		{
			uint16_t x0, y0, x1, y1;
			float xOffset, yOffset, xAdvance;
		};

		cOutcome Bake(const uint8_t* i_file, float i_pixelHeight, const char*& o_problem);

		std::vector<uint8_t> m_atlas;
		sBakedGlyph m_glyphs[95] = {};
		uint32_t m_atlasWidth = 0;
		uint32_t m_atlasHeight = 0;
		float m_ascent = 0.0f;
		float m_advance = 0.0f;
		float m_lineHeight = 0.0f;
		float m_solidU = 0.0f;
		float m_solidV = 0.0f;
		// How much larger than the baked glyphs each box is drawn.
		float m_layoutScale = 1.0f;
	};
}
