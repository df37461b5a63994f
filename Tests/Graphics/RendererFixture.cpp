/*
 * Brings up a renderer on a hidden window for each test and takes it down again, and offers the
 * tests ways to hand over a frame and to read the surface back. SetUp must go in this order: log,
 * video, window attributes, window, renderer, since each step builds on the one before. The Read
 * methods and Scribble use OpenGL directly, so they need the context that Renderer::Start leaves
 * current, and they count rows from the bottom.
 */
#include "RendererFixture.h"

#include "cHeldDrawables.h"

#include <Platform/Log.h>

#include <cstdlib>
#include <vector>

namespace brenvik::Testing
{
	namespace
	{
		// Up once for the whole process, with OpenGL loaded beyond the life of any window: unloading
		// takes Mesa and LLVM out of memory, and what they still hold at exit could then no longer be
		// told apart from the engine's leaks.
		bool EnsureVideo()
		{
			// Runs once, and a failure is remembered too: later tests fail at once instead of
			// trying again.
			static const bool s_isUp = []
			{
				// Must come before SDL starts video, which is when it picks the driver; the 1
				// replaces a value already set.
				setenv("SDL_VIDEODRIVER", "offscreen", 1);
				return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
			}();
			return s_isUp;
		}
	}

	void RendererFixture::SetUp()
	{
		// Opened now, so that its first line is not among what a test captures.
		ASSERT_EQ(Log::EnsureOpen(), Outcomes::Success);
		ASSERT_TRUE(EnsureVideo()) << "SDL_InitSubSystem: " << SDL_GetError();
		// SDL reads the OpenGL attributes when it creates the window, so setting them later would
		// have no effect.
		ASSERT_EQ(Renderer::PrepareWindowAttributes(), Outcomes::Success) << SDL_GetError();
		m_window = SDL_CreateWindow("renderer test", 0, 0, m_width, m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		ASSERT_NE(m_window, nullptr) << "SDL_CreateWindow: " << SDL_GetError();
		ASSERT_EQ(Renderer::Start({reinterpret_cast<tWindowHandle>(m_window), m_width, m_height}), Outcomes::Success)
			<< "Renderer::Start (SDL says: " << SDL_GetError() << ")";
		// Starts as true so that a query that fails also fails the check.
		GLboolean isDoubleBuffered = GL_TRUE;
		glGetBooleanv(GL_DOUBLEBUFFER, &isDoubleBuffered);
		ASSERT_FALSE(isDoubleBuffered) << "a presented frame could not be read back here";
	}

	void RendererFixture::TearDown()
	{
		Renderer::Stop();
		// After Stop, which writes the screenshot, and before the next test, which would otherwise
		// write one too.
		Renderer::SetScreenshotPath(nullptr);
		// GoogleTest calls TearDown even when SetUp failed, so there may be no window.
		if (m_window)
		{
			SDL_DestroyWindow(m_window);
		}
	}

	Renderer::sFrameData& RendererFixture::TakeRecordToFill()
	{
		return Testing::TakeRecordToFill();
	}

	void RendererFixture::DrawEmptyFrame(const Renderer::sColor& i_clearColor)
	{
		TakeRecordToFill().clearColor = i_clearColor;
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame();
	}

	void RendererFixture::Scribble(const sPixel& i_color, const double i_depth, const GLint i_stencil)
	{
		const Renderer::sColor color = ToColor(i_color);
		// These clear values stay set in the context after the call.
		glClearColor(color.r, color.g, color.b, color.a);
		glClearDepth(i_depth);
		glClearStencil(i_stencil);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	}

	sPixel RendererFixture::ReadPixel(const GLint i_x, const GLint i_y) const
	{
		sPixel pixel{};
		glReadPixels(i_x, i_y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
		return pixel;
	}

	float RendererFixture::ReadDepth(const GLint i_x, const GLint i_y) const
	{
		// No depth is negative, so a read that failed can't look like a real one.
		float depth = -1.0f;
		glReadPixels(i_x, i_y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
		return depth;
	}

	GLint RendererFixture::ReadStencil(const GLint i_x, const GLint i_y) const
	{
		GLubyte stencil = 0;
		glReadPixels(i_x, i_y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
		return stencil;
	}

	void RendererFixture::ExpectEveryPixel(const sPixel& i_color) const
	{
		std::vector<sPixel> pixels(static_cast<size_t>(m_width) * m_height);
		// Four bytes a pixel keep each row a multiple of four, so OpenGL's default packing adds no
		// padding between rows.
		glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		size_t differentCount = 0;
		for (const sPixel& pixel : pixels)
		{
			// Counted rather than checked one by one, so a wrong frame gives one failure and not
			// thousands.
			differentCount += pixel == i_color ? 0 : 1;
		}
		EXPECT_EQ(differentCount, 0u);
	}
}
