// BuildIcon: the program's icon as a Windows .ico file, or as one PNG image of a given edge for
// the desktop's icon theme, drawn from a small pixel pattern.
//
// The source gives `sizes` (each edge from 1 to 256, in order, no repeats), `palette` (entries
// {character, red, green, blue, alpha}, each channel from 0 to 255) and `rows` (strings of palette
// characters, as many as each is long: a square). Each size is the pattern scaled by nearest
// neighbour; every image is 32-bit with alpha (its AND mask all clear). The engine never loads
// it: the Windows build compiles it into the program as icon group resource 101.
#pragma once

#include "cByteWriter.h"
#include "cLuaTable.h"

#include <string>

namespace brenvik::Assets
{
	bool BuildIcon(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
	// The pattern scaled to i_edge pixels square as a PNG file; `sizes` is checked but not used.
	bool BuildIconPng(const cLuaTable& i_source, uint32_t i_edge, cByteWriter& o_bytes, std::string& o_error);

	// BuildIconPng at one edge: a builder kind for each size of the desktop's icon theme.
	template <uint32_t Edge> bool BuildIconPngOf(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		return BuildIconPng(i_source, Edge, o_bytes, o_error);
	}
}
