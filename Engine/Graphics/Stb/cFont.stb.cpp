// stb_truetype trusts the file it is given, so the table directory is checked first: no table
// may lie outside what was read.
#include "../cFont.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace brenvik
{
	namespace
	{
		constexpr int FirstCharacter = 32;
		constexpr int CharacterCount = 95;
		constexpr uint32_t SmallestAtlasSide = 256;
		constexpr uint32_t LargestAtlasSide = 4096;
		// The solid block below the glyphs.
		constexpr uint32_t SolidSide = 2;

		// Reads up to 4 bytes, most significant first, whatever the machine's own byte order:
		// 0x01, 0x02 gives 0x0102.
		uint32_t ReadBig(const uint8_t* const i_bytes, const int i_count)
		{
			uint32_t value = 0;
			for (int i = 0; i < i_count; ++i)
			{
				value = (value << 8) | i_bytes[i];
			}
			return value;
		}

		// A TrueType or OpenType file whose every table lies inside its bytes.
		bool HasSoundTables(const sFileContents& i_file)
		{
			constexpr uint64_t HeaderSize = 12;
			constexpr uint64_t RecordSize = 16;
			if (i_file.size < HeaderSize)
			{
				return false;
			}
			const uint32_t tag = ReadBig(i_file.data, 4);
			if (tag != 0x00010000u && tag != 0x74727565u && tag != 0x4F54544Fu)
			{
				return false;
			}
			const uint64_t tableCount = ReadBig(i_file.data + 4, 2);
			// The directory itself must fit before its records are read: 10 tables need 12 + 10 *
			// 16 = 172 bytes.
			if (tableCount == 0 || HeaderSize + tableCount * RecordSize > i_file.size)
			{
				return false;
			}
			for (uint64_t i = 0; i < tableCount; ++i)
			{
				const uint8_t* const record = i_file.data + HeaderSize + i * RecordSize;
				const uint64_t offset = ReadBig(record + 8, 4);
				const uint64_t length = ReadBig(record + 12, 4);
				// Both values were widened to 64 bits, so the sum of two 32-bit numbers cannot
				// wrap round to a small one and pass.
				if (offset + length > i_file.size)
				{
					return false;
				}
			}
			return true;
		}

		char ToPrintable(const char i_character)
		{
			// Without the unsigned cast a byte above 127 would be negative where char is signed.
			// Codes 32 to 126 pass and the rest become '?', so the result minus FirstCharacter
			// lies in 0 to 94.
			const int code = static_cast<unsigned char>(i_character);
			return code >= FirstCharacter && code < FirstCharacter + CharacterCount ? i_character : '?';
		}
	}

	cOutcome cFont::Load(const char* const i_path, const float i_pixelHeight)
	{
		Release();
		sFileContents file;
		std::string problem;
		if (const cOutcome outcome = Os::ReadWholeFile(i_path, file, &problem); !outcome)
		{
			Log::WriteError("Failed to load the font file %s: %s", i_path, problem.c_str());
			return outcome;
		}
		// Stands for a failed table check as well as a failed stbtt_InitFont; Bake replaces it
		// only when the glyphs do not fit.
		const char* bakeProblem = "it is not a TrueType font";
		const cOutcome outcome = HasSoundTables(file) ? Bake(file.data, i_pixelHeight, bakeProblem) : Outcomes::Failure;
		// stbtt_fontinfo points into the file's bytes, so they are freed only once Bake, where it
		// lives, has returned.
		file.Free();
		if (!outcome)
		{
			Log::WriteError("Failed to load the font file %s: %s", i_path, bakeProblem);
			Release();
		}
		return outcome;
	}

	cOutcome cFont::Bake(const uint8_t* const i_file, const float i_pixelHeight, const char*& o_problem)
	{
		stbtt_fontinfo info;
		if (stbtt_InitFont(&info, i_file, 0) == 0)
		{
			return Outcomes::Failure;
		}
		stbtt_bakedchar baked[CharacterCount];
		int firstFreeRow = -1;
		// Tries squares of 256, 512, 1024, 2048 and 4096 pixels. stb returns the first unused row
		// when all glyphs fit and a negative number when it runs out of room, so the sign decides
		// whether to go on.
		for (uint32_t side = SmallestAtlasSide; side <= LargestAtlasSide && firstFreeRow < 0; side *= 2)
		{
			m_atlasWidth = side;
			m_atlasHeight = side;
			m_atlas.assign(static_cast<size_t>(side) * side, 0);
			// stb is told that the atlas is SolidSide rows shorter than it is, so the solid block
			// fits below the glyphs however full the atlas gets.
			firstFreeRow = stbtt_BakeFontBitmap(i_file, 0, i_pixelHeight, m_atlas.data(), static_cast<int>(side),
				static_cast<int>(side - SolidSide), FirstCharacter, CharacterCount, baked);
		}
		if (firstFreeRow <= 0)
		{
			o_problem = "its glyphs do not fit an atlas of 4096 x 4096 pixels";
			return Outcomes::Failure;
		}
		for (uint32_t y = 0; y < SolidSide; ++y)
		{
			for (uint32_t x = 0; x < SolidSide; ++x)
			{
				m_atlas[(static_cast<size_t>(firstFreeRow) + y) * m_atlasWidth + x] = 255;
			}
		}
		// The corner shared by the block's four texels: u lies between columns 0 and 1, v between
		// the block's two rows. Even with linear filtering, a sample there blends only texels of
		// 255.
		m_solidU = 1.0f / static_cast<float>(m_atlasWidth);
		m_solidV = static_cast<float>(firstFreeRow + 1) / static_cast<float>(m_atlasHeight);
		for (int i = 0; i < CharacterCount; ++i)
		{
			m_glyphs[i] = {
				baked[i].x0, baked[i].y0, baked[i].x1, baked[i].y1, baked[i].xoff, baked[i].yoff, baked[i].xadvance};
		}
		int ascent = 0;
		int descent = 0;
		int lineGap = 0;
		stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
		const float scale = stbtt_ScaleForPixelHeight(&info, i_pixelHeight);
		m_ascent = std::round(static_cast<float>(ascent) * scale);
		// stb gives the descent as a negative number below the baseline, so subtracting it adds:
		// 1500 and -500 at a scale of 0.01 make 20 pixels. The font's line gap is left out.
		m_lineHeight = std::ceil(static_cast<float>(ascent - descent) * scale);
		// The digit 0 sets the font's nominal advance; GetQuad still moves the pen by each glyph's
		// own.
		m_advance = m_glyphs['0' - FirstCharacter].xAdvance;
		return Outcomes::Success;
	}

	void cFont::Release()
	{
		m_atlas.clear();
		m_atlas.shrink_to_fit();
		m_atlasWidth = 0;
		m_atlasHeight = 0;
		m_advance = 0.0f;
		m_lineHeight = 0.0f;
		m_layoutScale = 1.0f;
	}

	// Lays out the same glyphs at another size without baking. The atlas's size and coordinates
	// are copied but not its pixels, so the copy's quads still address the baked font's atlas.
	// Scales multiply: a copy at 1.5 of a copy at 2 draws at 3 times the baked size.
	void cFont::CopyScaled(const cFont& i_font, const float i_scale)
	{
		m_atlas.clear();
		std::copy(std::begin(i_font.m_glyphs), std::end(i_font.m_glyphs), std::begin(m_glyphs));
		m_atlasWidth = i_font.m_atlasWidth;
		m_atlasHeight = i_font.m_atlasHeight;
		m_layoutScale = i_font.m_layoutScale * i_scale;
		m_ascent = std::round(i_font.m_ascent * i_scale);
		m_advance = i_font.m_advance * i_scale;
		m_lineHeight = std::ceil(i_font.m_lineHeight * i_scale);
		m_solidU = i_font.m_solidU;
		m_solidV = i_font.m_solidV;
	}

	bool cFont::GetQuad(const char i_character, float& io_penX, const float i_lineTop, sGlyphQuad& o_quad) const
	{
		const sBakedGlyph& glyph = m_glyphs[ToPrintable(i_character) - FirstCharacter];
		// Whole pixels, as the atlas was baked, so that each texel lands on one pixel (at the baked size).
		const float scale = m_layoutScale;
		// With the pen at 10.3 and an offset of 1 at scale 1, floor(11.8) puts the left edge at
		// 11. The pen itself keeps its fraction, so rounding errors do not add up along a line.
		const float left = std::floor(io_penX + glyph.xOffset * scale + 0.5f);
		const float top = std::floor(i_lineTop + m_ascent + glyph.yOffset * scale + 0.5f);
		io_penX += glyph.xAdvance * scale;
		// A glyph without pixels, such as the space, gives no quad and leaves o_quad alone, but
		// the pen has already moved past it.
		if (glyph.x1 <= glyph.x0 || glyph.y1 <= glyph.y0)
		{
			return false;
		}
		const float width = static_cast<float>(m_atlasWidth);
		const float height = static_cast<float>(m_atlasHeight);
		o_quad = {left, top, left + static_cast<float>(glyph.x1 - glyph.x0) * scale,
			top + static_cast<float>(glyph.y1 - glyph.y0) * scale, glyph.x0 / width, glyph.y0 / height,
			glyph.x1 / width, glyph.y1 / height};
		return true;
	}
}
