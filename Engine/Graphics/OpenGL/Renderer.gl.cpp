#include "Renderer.gl.h"

#include "../Renderer.h"
#include "../RendererPlatform.h"
#include "BoundState.gl.h"
#include "Errors.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace brenvik::Renderer
{
	namespace
	{
		struct sWindowAttribute
		{
			SDL_GLattr attribute;
			int value;
		};

		// 8-bit RGBA colour, 24-bit depth with 8-bit stencil, a 3.3 core context.
		constexpr sWindowAttribute WindowAttributes[] = {
			{SDL_GL_RED_SIZE, 8},
			{SDL_GL_GREEN_SIZE, 8},
			{SDL_GL_BLUE_SIZE, 8},
			{SDL_GL_ALPHA_SIZE, 8},
			{SDL_GL_DEPTH_SIZE, 24},
			{SDL_GL_STENCIL_SIZE, 8},
			{SDL_GL_DOUBLEBUFFER, 1},
			{SDL_GL_CONTEXT_MAJOR_VERSION, 3},
			{SDL_GL_CONTEXT_MINOR_VERSION, 3},
			{SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE},
		};
		constexpr GLint NeededDepthBits = 24;
		constexpr GLint NeededStencilBits = 8;

		SDL_Window* s_window = nullptr;
		SDL_GLContext s_context = nullptr;
		bool s_isDepthRangeZeroToOne = false;
		// OpenGL counts the viewport's rows from the bottom.
		uint32_t s_targetHeight = 0;

		// Frames the driver may still be working on. A swap that does not wait (an offscreen
		// surface) would otherwise let the render thread queue frames faster than a software
		// rasteriser draws them, each holding its memory until it is drawn; there two overlap
		// drawing with presenting. A shown window keeps only the frame its swap presents, so
		// that a frame reaches the screen one frame after it was drawn, not two.
		constexpr size_t MaxFramesInFlight = 2;
		constexpr size_t ShownWindowFramesInFlight = 1;
		GLsync s_frameFences[MaxFramesInFlight] = {};
		size_t s_nextFrameFence = 0;
		size_t s_framesInFlight = MaxFramesInFlight;

		bool IsWindowShown()
		{
			const char* const driver = SDL_GetCurrentVideoDriver();
			return driver == nullptr || std::strcmp(driver, "offscreen") != 0;
		}

		void WaitForFrameSlot()
		{
			GLsync& fence = s_frameFences[s_nextFrameFence];
			if (fence != nullptr)
			{
				// One second at a time: a frame is only this late while the machine is stalled.
				while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED)
				{
				}
				glDeleteSync(fence);
			}
			fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
			s_nextFrameFence = (s_nextFrameFence + 1) % s_framesInFlight;
		}

		void ForgetFrameFences()
		{
			for (GLsync& fence : s_frameFences)
			{
				glDeleteSync(fence);
				fence = nullptr;
			}
			s_nextFrameFence = 0;
		}

		// The context outlives a program that never stopped the renderer only until exit.
		struct sContextReleaser
		{
			~sContextReleaser() { Platform::ReleaseDevice(); }
		} s_contextReleaser;

		void TurnOffSwapWait()
		{
			// Some drivers (Xvfb's among them) honour the interval yet report it unsupported.
			if (SDL_GL_SetSwapInterval(0) != 0)
			{
				Log::Write("SDL failed to turn off waiting for the vertical blank, so presenting may wait for it: %s",
					SDL_GetError());
			}
		}

		// Adaptive sync (-1) lets a late frame go out at once instead of waiting a whole refresh. False when
		// the driver refuses both, which is logged.
		bool TurnOnSwapWait()
		{
			if (SDL_GL_SetSwapInterval(-1) == 0)
			{
				Log::Write("Presenting waits for the vertical blank, or not at all for a late frame (adaptive sync)");
				return true;
			}
			if (SDL_GL_SetSwapInterval(1) == 0)
			{
				Log::Write("Presenting waits for the vertical blank");
				return true;
			}
			Log::Write("SDL failed to turn on waiting for the vertical blank, so presenting goes on without it: %s",
				SDL_GetError());
			// Its failure was the line above's.
			SDL_GL_SetSwapInterval(0);
			return false;
		}

		void UseZeroToOneDepth()
		{
			s_isDepthRangeZeroToOne = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
			if (s_isDepthRangeZeroToOne)
			{
				glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
			}
			else
			{
				Log::Write("OpenGL has no clip control here, so the vertex shaders remap depth");
			}
		}

		GLint GetDefaultAttachmentSize(const GLenum i_attachment, const GLenum i_size)
		{
			GLint bitCount = 0;
			glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, i_attachment, i_size, &bitCount);
			return bitCount;
		}

		// The depth buffer comes with the window's surface, so only its format can be wrong.
		cOutcome CheckDepthBuffer()
		{
			OpenGL::DiscardErrors();
			const GLint depthBits = GetDefaultAttachmentSize(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
			const GLint stencilBits = GetDefaultAttachmentSize(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
			if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
			{
				Log::WriteError("OpenGL failed to create the depth buffer resource (HRESULT %#010x)", error);
				return Outcomes::Failure;
			}
			if (depthBits < NeededDepthBits || stencilBits < NeededStencilBits)
			{
				Log::WriteError("The main window's depth buffer has %i depth and %i stencil bits instead of %i and %i",
					depthBits, stencilBits, NeededDepthBits, NeededStencilBits);
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}
	}

	cOutcome PrepareWindowAttributes()
	{
		for (const sWindowAttribute& attribute : WindowAttributes)
		{
			if (SDL_GL_SetAttribute(attribute.attribute, attribute.value) != 0)
			{
				Log::WriteError("SDL failed to set the OpenGL attributes of the main window: %s", SDL_GetError());
				return Outcomes::Failure;
			}
		}
		return Outcomes::Success;
	}

	cOutcome Platform::CreateDevice(const tWindowHandle i_window, const bool i_isVerticalSyncOn)
	{
		s_window = reinterpret_cast<SDL_Window*>(i_window);
		// Also makes the context current on this thread, the only one that draws.
		s_context = SDL_GL_CreateContext(s_window);
		if (s_context == nullptr)
		{
			Log::WriteError("SDL failed to create an OpenGL 3.3 core context: %s", SDL_GetError());
			return Outcomes::Failure;
		}
		OpenGL::AdoptContext(s_context);
		s_framesInFlight = IsWindowShown() ? ShownWindowFramesInFlight : MaxFramesInFlight;
		if (i_isVerticalSyncOn)
		{
			TurnOnSwapWait();
		}
		else
		{
			TurnOffSwapWait();
		}
		UseZeroToOneDepth();
		return Outcomes::Success;
	}

	cOutcome Platform::CreateViews(const uint32_t i_width, const uint32_t i_height)
	{
		OpenGL::DiscardErrors();
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to get the back buffer from the swap chain (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		// Reading from where drawing goes is what lets a screenshot see the frame before it is presented.
		glDrawBuffer(GL_BACK);
		glReadBuffer(GL_BACK);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create the render target view (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		if (const cOutcome outcome = CheckDepthBuffer(); !outcome)
		{
			return outcome;
		}
		s_targetHeight = i_height;
		glViewport(0, 0, static_cast<GLsizei>(i_width), static_cast<GLsizei>(i_height));
		glDepthRange(0.0, 1.0);
		return Outcomes::Success;
	}

	// The window's own framebuffer takes the window's size by itself.
	cOutcome Platform::ResizeViews(const uint32_t i_width, const uint32_t i_height)
	{
		s_targetHeight = i_height;
		glViewport(0, 0, static_cast<GLsizei>(i_width), static_cast<GLsizei>(i_height));
		return Outcomes::Success;
	}

	void Platform::SetViewport(const sPictureArea& i_area)
	{
		const uint32_t bottom = s_targetHeight - i_area.y - i_area.height;
		glViewport(static_cast<GLint>(i_area.x), static_cast<GLint>(bottom), static_cast<GLsizei>(i_area.width),
			static_cast<GLsizei>(i_area.height));
	}

	void Platform::ClearTargets(const sColor& i_color)
	{
		// The frame's draws start here; what was bound before is not trusted.
		OpenGL::StartTracking();
		glClearColor(i_color.r, i_color.g, i_color.b, i_color.a);
		// An effect may have turned depth writes off, and OpenGL's clear obeys that mask.
		OpenGL::SetDepthMask(true);
		glClearDepth(1.0);
		// Nothing uses the stencil, but clearing it with the depth lets a software rasteriser
		// write whole depth-stencil words instead of keeping each word's stencil bits.
		glClearStencil(0);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	}

	void Platform::ReadBackFrame(uint8_t* const o_pixels, const uint32_t i_width, const uint32_t i_height)
	{
		glReadPixels(
			0, 0, static_cast<GLsizei>(i_width), static_cast<GLsizei>(i_height), GL_RGBA, GL_UNSIGNED_BYTE, o_pixels);
		// OpenGL reads the bottom row first.
		const size_t rowSize = static_cast<size_t>(i_width) * 4;
		for (uint32_t top = 0, bottom = i_height; top + 1 < bottom; ++top, --bottom)
		{
			uint8_t* const topRow = o_pixels + top * rowSize;
			std::swap_ranges(topRow, topRow + rowSize, o_pixels + (bottom - 1) * rowSize);
		}
	}

	cOutcome Platform::SetVerticalSync(const bool i_isOn)
	{
		if (!i_isOn)
		{
			TurnOffSwapWait();
			Log::Write("Presenting no longer waits for the vertical blank");
			return Outcomes::Success;
		}
		return TurnOnSwapWait() ? Outcomes::Success : Outcomes::Failure;
	}

	void Platform::Present()
	{
		OpenGL::StopTracking();
		SDL_GL_SwapWindow(s_window);
		WaitForFrameSlot();
	}

	void Platform::ReleaseAbandonedObjects()
	{
		OpenGL::ReleaseQueuedObjects();
	}

	void Platform::ReleaseDevice()
	{
		if (s_context == nullptr)
		{
			return;
		}
		// What is still queued must go while its context is current; what is released later went with the context.
		OpenGL::AbandonContext();
		ForgetFrameFences();
		// SDL ignores the call once its video has been shut down.
		SDL_GL_DeleteContext(s_context);
		s_context = nullptr;
		s_window = nullptr;
	}
}

namespace brenvik::OpenGL
{
	bool IsDepthRangeZeroToOne()
	{
		return Renderer::s_isDepthRangeZeroToOne;
	}
}
