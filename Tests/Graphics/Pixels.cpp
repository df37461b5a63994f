/*
 * Works out on the CPU what the graphics tests expect to read back, and builds the files they
 * load. Colours pass between 8-bit pixels and floats through ToColor and ToChannel, and the tint,
 * silhouette, blend and text helpers repeat the renderer's arithmetic on them, rounding to 8 bits
 * at the end. Everything here is free of state apart from one constant picture, and an unknown
 * tint or silhouette name fails the running test without stopping it.
 */
#include "Pixels.h"

#include "TintPalette.h"

#include <Graphics/ImageFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace brenvik::Testing
{
	namespace
	{
		// Divides by w, then maps -1..1 to 0..size: an x of 0 in a width of 64 lands at 32. The
		// depth is only divided and stays in -1..1. w must not be 0.
		sScreenPoint ToPixels(const float (&i_clip)[4], const float i_width, const float i_height)
		{
			return {(i_clip[0] / i_clip[3] + 1.0f) * 0.5f * i_width, (i_clip[1] / i_clip[3] + 1.0f) * 0.5f * i_height,
				i_clip[2] / i_clip[3]};
		}

		// M * v for a column vector, M stored column by column.
		void Transform(const Math::sMatrix4& i_matrix, const float (&i_vector)[4], float (&o_result)[4])
		{
			for (int row = 0; row < 4; ++row)
			{
				// Each row is summed up in place, so the result must not be the same array as the
				// vector: row 0 would overwrite a value the later rows still need.
				o_result[row] = 0.0f;
				for (int column = 0; column < 4; ++column)
				{
					o_result[row] += i_matrix.elements[column * 4 + row] * i_vector[column];
				}
			}
		}
	}

	Renderer::sColor ToColor(const sPixel& i_pixel)
	{
		return {i_pixel.r / 255.0f, i_pixel.g / 255.0f, i_pixel.b / 255.0f, i_pixel.a / 255.0f};
	}

	std::string MakeMeshFile(const std::vector<sMeshVertex>& i_vertices, const std::vector<uint16_t>& i_indices)
	{
		std::string bytes;
		const auto append = [&bytes](const void* const i_data, const size_t i_size)
		{
			bytes.append(static_cast<const char*>(i_data), i_size);
		};
		// The counts are 16 bits wide, so 65536 vertices would be written as 0. Callers must stay
		// at 65535 or below.
		const uint16_t counts[2] = {static_cast<uint16_t>(i_vertices.size()), static_cast<uint16_t>(i_indices.size())};
		append(counts, sizeof(counts));
		append(i_vertices.data(), i_vertices.size() * sizeof(sMeshVertex));
		append(i_indices.data(), i_indices.size() * sizeof(uint16_t));
		return bytes;
	}

	// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Values outside 0..1 do not fit
	// in a byte, which is why Tinted limits its products to 1 first.
	uint8_t ToChannel(const float i_value)
	{
		return static_cast<uint8_t>(std::lround(i_value * 255.0f));
	}

	// The swing moves the brightness by the tint's own pulse. A shade of 0.5 is stored as 128;
	// with a pulse of 0.2 and a swing of 1 it becomes about 0.602, and a tint channel of 0.5 then
	// gives 77, while one of 2 saturates at 255.
	sPixel Tinted(const char* const i_tint, const float i_shade, const float i_swing)
	{
		for (const sTint& tint : Tints)
		{
			if (std::strcmp(tint.name, i_tint) == 0)
			{
				// The vertex colour is stored in 8 bits before the tint multiplies it; the target saturates.
				const float vertex = ToChannel(i_shade) / 255.0f * (1.0f + tint.pulse * i_swing);
				return {ToChannel(std::min(1.0f, vertex * tint.r)), ToChannel(std::min(1.0f, vertex * tint.g)),
					ToChannel(std::min(1.0f, vertex * tint.b)), 255};
			}
		}
		ADD_FAILURE() << "there is no tint " << i_tint;
		return {};
	}

	sPixel SilhouetteOver(const char* const i_silhouette, const sPixel& i_below)
	{
		for (const sSilhouette& silhouette : Silhouettes)
		{
			if (std::strcmp(silhouette.name, i_silhouette) == 0)
			{
				const auto blend = [&silhouette](const float i_color, const uint8_t i_channel)
				{
					return ToChannel(i_color * silhouette.a + i_channel / 255.0f * (1.0f - silhouette.a));
				};
				// Alpha builds up by the same rule with a full source, so over an opaque pixel it
				// stays 255.
				return {blend(silhouette.r, i_below.r), blend(silhouette.g, i_below.g), blend(silhouette.b, i_below.b),
					ToChannel(silhouette.a + i_below.a / 255.0f * (1.0f - silhouette.a))};
			}
		}
		ADD_FAILURE() << "there is no silhouette " << i_silhouette;
		return {};
	}

	bool IsNear(const sPixel& i_actual, const sPixel& i_expected, const int i_tolerance)
	{
		// The channels are promoted to int before subtracting, so a difference may be negative.
		// All four must be within the tolerance, alpha too.
		return std::abs(i_actual.r - i_expected.r) <= i_tolerance &&
			std::abs(i_actual.g - i_expected.g) <= i_tolerance && std::abs(i_actual.b - i_expected.b) <= i_tolerance &&
			std::abs(i_actual.a - i_expected.a) <= i_tolerance;
	}

	sScreenPoint ProjectToScreen(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
		const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point, const float i_width, const float i_height)
	{
		// A w of 1 makes the matrices' translations apply to the point.
		const float object[4] = {i_point.x, i_point.y, i_point.z, 1.0f};
		float world[4];
		float camera[4];
		float clip[4];
		Transform(i_objectToWorld, object, world);
		Transform(i_view, world, camera);
		Transform(i_projection, camera, clip);
		return ToPixels(clip, i_width, i_height);
	}

	sPixel Blend(const sPixel& i_under, const sPixel& i_over, const float i_alpha)
	{
		const auto mix = [i_alpha](const uint8_t i_a, const uint8_t i_b)
		{
			return static_cast<uint8_t>(std::lround(i_a * (1.0f - i_alpha) + i_b * i_alpha));
		};
		// The alpha of i_over is ignored, as i_alpha alone decides the mix, and the result keeps
		// the alpha of what lies under it.
		return {mix(i_under.r, i_over.r), mix(i_under.g, i_over.g), mix(i_under.b, i_over.b), i_under.a};
	}

	sPixel ExpectTextPixel(const cFont& i_font, const char* const i_text, const float i_left, const float i_top,
		const sPixel& i_color, const sPixel& i_background, const int i_x, const int i_y)
	{
		float pen = i_left;
		for (const char* character = i_text; *character != '\0'; ++character)
		{
			cFont::sGlyphQuad quad;
			// GetQuad comes first in the condition because it also moves the pen: it has to run
			// for each character, even where the pixel is outside the glyph.
			if (!i_font.GetQuad(*character, pen, i_top, quad) || i_x < quad.left || i_x >= quad.right ||
				i_y < quad.top || i_y >= quad.bottom)
			{
				continue;
			}
			// The glyph's first atlas column plus the pixel's distance from the box's left edge:
			// with u0 at 64 texels and the box at 10, pixel 12 reads column 66. This takes one
			// texel for each pixel, so it holds only for text at its own size.
			const auto column = static_cast<size_t>(
				std::lround(quad.u0 * static_cast<float>(i_font.GetAtlasWidth())) + (i_x - std::lround(quad.left)));
			const auto row = static_cast<size_t>(
				std::lround(quad.v0 * static_cast<float>(i_font.GetAtlasHeight())) + (i_y - std::lround(quad.top)));
			const uint8_t ink = i_font.GetAtlas()[row * i_font.GetAtlasWidth() + column];
			return Blend(i_background, i_color, static_cast<float>(ink) / 255.0f);
		}
		return i_background;
	}

	// The writer is given a bare pointer, so i_pixels must hold i_width x i_height pixels.
	std::vector<uint8_t> MakeImageFile(
		const std::vector<sPixel>& i_pixels, const uint16_t i_width, const uint16_t i_height)
	{
		std::vector<uint8_t> rgba;
		for (const sPixel& pixel : i_pixels)
		{
			rgba.insert(rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
		}
		return ImageFile::Write(rgba.data(), i_width, i_height);
	}

	void WriteBytes(const char* const i_path, const std::vector<uint8_t>& i_bytes)
	{
		// Binary, since text mode on Windows would turn a byte of 10, such as the last texel's
		// red, into two bytes. The temporary stream closes the file at the end of the statement,
		// so it can be loaded at once.
		std::ofstream(i_path, std::ios::binary)
			.write(reinterpret_cast<const char*>(i_bytes.data()), static_cast<std::streamsize>(i_bytes.size()));
	}

	const std::vector<sPixel>& GetTexels()
	{
		// Eight different colours, so a swapped, mirrored or shifted texel is noticed. Built on
		// the first call and kept, so the reference stays valid.
		static const std::vector<sPixel> texels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
			{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {10, 20, 30, 255}};
		return texels;
	}
}
