// Pixels: what the graphics suites of every graphics interface share to say what a frame should
// show: pixels and their colours, the tints as the built shaders hold them, the bytes of a mesh
// file and where a point lands on the screen. Pure arithmetic, no graphics calls.
#pragma once

#include <Graphics/cFont.h>
#include <Graphics/cInputLayout.h>
#include <Graphics/sFrameData.h>
#include <Math/sMatrix4.h>
#include <Math/sVec3.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	struct sPixel
	{
		uint8_t r, g, b, a;
		bool operator==(const sPixel&) const = default;
	};

	// Failure messages show the channels as numbers.
	inline void PrintTo(const sPixel& i_pixel, std::ostream* o_stream)
	{
		*o_stream << "(" << int{i_pixel.r} << ", " << int{i_pixel.g} << ", " << int{i_pixel.b} << ", " << int{i_pixel.a}
				  << ")";
	}

	// A point after projection, in pixels from the lower left (as glReadPixels counts them), with
	// its depth from 0 at the near plane to 1 at the far plane.
	struct sScreenPoint
	{
		float x;
		float y;
		float depth;
	};

	// A colour that survives the round trip through 8-bit channels exactly.
	Renderer::sColor ToColor(const sPixel& i_pixel);
	// The bytes of a .meshbin file with these vertices and indices.
	std::string MakeMeshFile(const std::vector<sMeshVertex>& i_vertices, const std::vector<uint16_t>& i_indices);
	// A channel in 0..1 as the colour target stores it.
	uint8_t ToChannel(float i_value);
	// The colour a face of the given shade shows with tint i_tint (and a white vertex colour), its pulse at
	// i_swing from -1 to 1 (1 a quarter into each second, 0 on the second).
	sPixel Tinted(const char* i_tint, float i_shade, float i_swing = 0.0f);
	// What silhouette i_silhouette shows drawn over i_below, blended by its alpha.
	sPixel SilhouetteOver(const char* i_silhouette, const sPixel& i_below);
	// The pixels are equal to within i_tolerance in every channel.
	bool IsNear(const sPixel& i_actual, const sPixel& i_expected, int i_tolerance = 2);
	// i_over blended over i_under with i_alpha, as the overlay blends.
	sPixel Blend(const sPixel& i_under, const sPixel& i_over, float i_alpha);
	// What a frame of i_background shows at (i_x, i_y), counted from the top left, once the overlay has drawn
	// i_text in i_color at (i_left, i_top): the font's atlas ink inside each glyph's box, the background outside.
	sPixel ExpectTextPixel(const cFont& i_font, const char* i_text, float i_left, float i_top, const sPixel& i_color,
		const sPixel& i_background, int i_x, int i_y);
	// The bytes of a .image file of i_height rows of i_width pixels, top row first.
	std::vector<uint8_t> MakeImageFile(const std::vector<sPixel>& i_pixels, uint16_t i_width, uint16_t i_height);
	// Writes i_bytes to the file at i_path.
	void WriteBytes(const char* i_path, const std::vector<uint8_t>& i_bytes);
	// A 4 x 2 image whose every pixel has its own colour, so a pixel drawn from the wrong one shows.
	inline constexpr uint16_t TexelsWidth = 4;
	inline constexpr uint16_t TexelsHeight = 2;
	const std::vector<sPixel>& GetTexels();
	// Where i_point of an object at i_objectToWorld lands on a i_width x i_height frame with this camera.
	sScreenPoint ProjectToScreen(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
		const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point, float i_width, float i_height);
}
