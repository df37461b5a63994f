// RendererFixture: a started renderer on a hidden window of SDL's offscreen driver, so suites draw
// on Mesa without a display. A context that cannot be made fails the test with SDL's reason.
//
// The offscreen surface is single-buffered, so what a frame drew can still be read after it was
// presented; the fixture checks that instead of trusting it.
#pragma once

#include "Pixels.h"

#include <Graphics/Renderer.h>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <ostream>

namespace brenvik::Testing
{
	class RendererFixture : public testing::Test
	{
	protected:
		static constexpr uint16_t Width = 64;
		static constexpr uint16_t Height = 32;

		void SetUp() override;
		void TearDown() override;

		// Plays the application loop's part up to the point of filling: the record it may fill now.
		Renderer::sFrameData& TakeRecordToFill();
		// Fills nothing but the clear colour, hands the record over and draws it.
		void DrawEmptyFrame(const Renderer::sColor& i_clearColor);
		// Clears the drawing surface with OpenGL directly, so the test sees what the renderer changed.
		void Scribble(const sPixel& i_color, double i_depth, GLint i_stencil);

		sPixel ReadPixel(GLint i_x, GLint i_y) const;
		float ReadDepth(GLint i_x, GLint i_y) const;
		GLint ReadStencil(GLint i_x, GLint i_y) const;
		// Every pixel of the drawing surface has this colour.
		void ExpectEveryPixel(const sPixel& i_color) const;

		// The picture's size: a fixture's constructor may choose another.
		uint16_t m_width = Width;
		uint16_t m_height = Height;
		SDL_Window* m_window = nullptr;
	};
}
