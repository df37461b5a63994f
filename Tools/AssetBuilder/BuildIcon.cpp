/*
 * Turns a Lua icon source into bytes: either an .ico file with one image for each listed size, or
 * a single PNG. Both builders read the source the same way: the palette, then the rows, whose
 * characters are looked up in it, then the sizes. That leaves a square pattern of RGBA pixels,
 * which is sampled once for each output pixel. A problem is recorded in the source's tables and
 * copied to o_error, and o_bytes is left untouched until the whole source has been read.
 */
#include "BuildIcon.h"

#include <Graphics/PngFile.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace brenvik::Assets
{
	namespace
	{
		using tColor = std::array<uint8_t, 4>;

		constexpr int64_t LargestEdge = 256;
		constexpr size_t LargestPattern = 256;
		// These sizes must match the fields BuildIcon writes: three 16-bit values for the
		// directory, and four bytes, two 16-bit and two 32-bit values for an entry (4 + 4 + 8 =
		// 16).
		constexpr uint32_t IconDirectoryBytes = 6;
		constexpr uint32_t IconEntryBytes = 16;
		constexpr uint32_t BitmapHeaderBytes = 40;

		struct sPattern
		{
			size_t edge = 0;
			// Row by row from the top, edge * edge of them once ReadPattern has succeeded.
			std::vector<tColor> pixels;
		};

		// The table at i_key when it holds at least one item; otherwise nothing, the problem recorded.
		std::optional<cLuaTable> GetList(const cLuaTable& i_source, const char* const i_key, const char* const i_item)
		{
			cLuaTable list = i_source.GetTable(i_key);
			if (!list.IsValid())
			{
				return std::nullopt;
			}
			if (list.GetLength() == 0)
			{
				list.Fail(std::string("expected at least one ") + i_item);
				return std::nullopt;
			}
			return list;
		}

		bool ReadPalette(const cLuaTable& i_source, std::map<char, tColor>& o_palette)
		{
			const std::optional<cLuaTable> palette = GetList(i_source, "palette", "colour");
			if (!palette)
			{
				return false;
			}
			for (size_t i = 1; i <= palette->GetLength(); ++i)
			{
				const cLuaTable entry = palette->GetTable(i);
				const std::string key = entry.IsValid() ? entry.GetString(1) : std::string();
				if (i_source.HasError())
				{
					return false;
				}
				// The length counts bytes, so a character that takes several bytes in UTF-8 is
				// refused.
				if (key.size() != 1 || o_palette.count(key[0]) != 0)
				{
					entry.Fail("expected one character first, one that no other colour has");
					return false;
				}
				tColor& color = o_palette[key[0]];
				for (size_t channel = 0; channel < color.size(); ++channel)
				{
					// Item 1 is the character, so channel 0 is item 2. A refused value does not
					// leave this loop; the check at the next entry, or the one after the last,
					// catches it.
					color[channel] = static_cast<uint8_t>(entry.GetInteger(channel + 2, 0, 255));
				}
			}
			return !i_source.HasError();
		}

		bool ReadPattern(const cLuaTable& i_source, const std::map<char, tColor>& i_palette, sPattern& o_pattern)
		{
			const cLuaTable rows = i_source.GetTable("rows");
			if (!rows.IsValid())
			{
				return false;
			}
			o_pattern.edge = rows.GetLength();
			if (o_pattern.edge == 0 || o_pattern.edge > LargestPattern)
			{
				rows.Fail("expected from 1 to " + std::to_string(LargestPattern) + " rows");
				return false;
			}
			for (size_t y = 1; y <= o_pattern.edge; ++y)
			{
				const std::string row = rows.GetString(y);
				if (rows.HasError())
				{
					return false;
				}
				const std::string rowName = "row " + std::to_string(y);
				if (row.size() != o_pattern.edge)
				{
					rows.Fail(rowName + " has " + std::to_string(row.size()) + " characters, not " +
						std::to_string(o_pattern.edge) + " (as many as there are rows)");
					return false;
				}
				for (const char key : row)
				{
					const auto found = i_palette.find(key);
					if (found == i_palette.end())
					{
						rows.Fail(rowName + " has the character '" + key + "', which is not in the palette");
						return false;
					}
					// Pixels are appended, so o_pattern must arrive without any, as it does from
					// both builders.
					o_pattern.pixels.push_back(found->second);
				}
			}
			return true;
		}

		bool ReadSizes(const cLuaTable& i_source, std::vector<uint32_t>& o_sizes)
		{
			const std::optional<cLuaTable> sizes = GetList(i_source, "sizes", "size");
			if (!sizes)
			{
				return false;
			}
			for (size_t i = 1; i <= sizes->GetLength(); ++i)
			{
				const auto edge = static_cast<uint32_t>(sizes->GetInteger(i, 1, LargestEdge));
				if (sizes->HasError())
				{
					return false;
				}
				// Strictly rising sizes from 1 to 256 also mean at most 256 of them, so their
				// count fits the directory's 16-bit field. Given 16, 32, 32, the third is refused.
				if (!o_sizes.empty() && edge <= o_sizes.back())
				{
					sizes->Fail(std::to_string(edge) + " after " + std::to_string(o_sizes.back()) +
						": expected sizes from the smallest up, each once");
					return false;
				}
				o_sizes.push_back(edge);
			}
			return true;
		}

		// The pattern's pixel that covers (i_x, i_y) of an image i_edge pixels wide: nearest neighbour.
		const tColor& GetScaledPixel(
			const sPattern& i_pattern, const uint32_t i_edge, const uint32_t i_x, const uint32_t i_y)
		{
			// Multiplying before dividing is what keeps the integer division useful: with a 16-row
			// pattern at edge 48, row 47 gives 47 * 16 / 48 = 15. As i_y is below i_edge, the
			// result stays below the pattern's edge.
			const size_t patternY = i_y * i_pattern.edge / i_edge;
			return i_pattern.pixels[patternY * i_pattern.edge + i_x * i_pattern.edge / i_edge];
		}

		bool ReadColors(const cLuaTable& i_source, sPattern& o_pattern, std::string& o_error)
		{
			std::map<char, tColor> palette;
			// The palette has to be complete first, because ReadPattern replaces each character
			// with its colour and keeps no reference to the palette.
			if (!ReadPalette(i_source, palette) || !ReadPattern(i_source, palette, o_pattern))
			{
				o_error = i_source.GetError();
				return false;
			}
			return true;
		}

		// The AND mask's rows are padded to 32 bits; with alpha in the image it stays clear.
		uint32_t GetImageBytes(const uint32_t i_edge)
		{
			// One bit a pixel, rounded up to whole 4-byte words: edge 16 gives 4 bytes a row, edge
			// 48 gives 8. An image of edge 16 is then 40 + 1024 + 64 = 1128 bytes.
			const uint32_t maskRowBytes = (i_edge + 31) / 32 * 4;
			return BitmapHeaderBytes + i_edge * i_edge * 4 + maskRowBytes * i_edge;
		}

		void WriteImage(const sPattern& i_pattern, const uint32_t i_edge, cByteWriter& o_bytes)
		{
			o_bytes.WriteU32(BitmapHeaderBytes);
			o_bytes.WriteU32(i_edge);
			// Twice the height: the colour rows and then the mask's.
			o_bytes.WriteU32(i_edge * 2);
			o_bytes.WriteU16(1);
			o_bytes.WriteU16(32);
			// No compression, then the image's size, resolutions and colour counts (none).
			o_bytes.WriteU32(0);
			// Covers the colour rows and the mask but not this header: 1088 for edge 16.
			o_bytes.WriteU32(GetImageBytes(i_edge) - BitmapHeaderBytes);
			for (int field = 0; field < 4; ++field)
			{
				o_bytes.WriteU32(0);
			}
			// Bottom row first, blue green red alpha.
			for (uint32_t y = i_edge; y-- > 0;)
			{
				for (uint32_t x = 0; x < i_edge; ++x)
				{
					const tColor& color = GetScaledPixel(i_pattern, i_edge, x, y);
					o_bytes.WriteU8(color[2]);
					o_bytes.WriteU8(color[1]);
					o_bytes.WriteU8(color[0]);
					o_bytes.WriteU8(color[3]);
				}
			}
			const uint32_t maskBytes = GetImageBytes(i_edge) - BitmapHeaderBytes - i_edge * i_edge * 4;
			for (uint32_t i = 0; i < maskBytes; ++i)
			{
				o_bytes.WriteU8(0);
			}
		}

		// The colours and the sizes of an icon source, which every icon build reads whole.
		bool ReadIconSource(
			const cLuaTable& i_source, sPattern& o_pattern, std::vector<uint32_t>& o_sizes, std::string& o_error)
		{
			if (!ReadColors(i_source, o_pattern, o_error))
			{
				return false;
			}
			if (!ReadSizes(i_source, o_sizes))
			{
				o_error = i_source.GetError();
				return false;
			}
			return true;
		}
	}

	bool BuildIcon(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		sPattern pattern;
		std::vector<uint32_t> sizes;
		if (!ReadIconSource(i_source, pattern, sizes, o_error))
		{
			return false;
		}
		o_bytes.WriteU16(0);
		// Type 1: an icon.
		o_bytes.WriteU16(1);
		o_bytes.WriteU16(static_cast<uint16_t>(sizes.size()));
		// Offsets count from the start of the file, so o_bytes must be empty on entry. The first
		// image follows the directory and all entries: with sizes 16 and 32 it starts at 6 + 2 *
		// 16 = 38, and the second at 38 + 1128 = 1166.
		uint32_t offset = IconDirectoryBytes + IconEntryBytes * static_cast<uint32_t>(sizes.size());
		for (const uint32_t edge : sizes)
		{
			// 256 is written as 0; no palette, one plane, 32 bits a pixel.
			o_bytes.WriteU8(static_cast<uint8_t>(edge % 256));
			o_bytes.WriteU8(static_cast<uint8_t>(edge % 256));
			o_bytes.WriteU8(0);
			o_bytes.WriteU8(0);
			o_bytes.WriteU16(1);
			o_bytes.WriteU16(32);
			o_bytes.WriteU32(GetImageBytes(edge));
			o_bytes.WriteU32(offset);
			offset += GetImageBytes(edge);
		}
		// The images must follow in the order of the entries, or the offsets above would point at
		// the wrong ones.
		for (const uint32_t edge : sizes)
		{
			WriteImage(pattern, edge, o_bytes);
		}
		return true;
	}

	bool BuildIconPng(const cLuaTable& i_source, const uint32_t i_edge, cByteWriter& o_bytes, std::string& o_error)
	{
		sPattern pattern;
		// The sizes are the icon group's, checked here too so that one source is valid for both.
		std::vector<uint32_t> sizes;
		if (!ReadIconSource(i_source, pattern, sizes, o_error))
		{
			return false;
		}
		std::vector<uint8_t> pixels;
		pixels.reserve(size_t{i_edge} * i_edge * 4);
		// Top row first and in red, green, blue, alpha order, unlike the bitmaps in the .ico file.
		for (uint32_t y = 0; y < i_edge; ++y)
		{
			for (uint32_t x = 0; x < i_edge; ++x)
			{
				const tColor& color = GetScaledPixel(pattern, i_edge, x, y);
				pixels.insert(pixels.end(), color.begin(), color.end());
			}
		}
		std::vector<uint8_t> png;
		if (!Renderer::EncodeRgbaPng(pixels.data(), i_edge, i_edge, png, o_error))
		{
			o_error = "the PNG cannot be made: " + o_error;
			return false;
		}
		o_bytes.WriteBytes(png.data(), png.size());
		return true;
	}
}
