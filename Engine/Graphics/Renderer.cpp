#include "Renderer.h"

#include "cEffect.h"
#include "cFrameCapture.h"
#include "cMesh.h"
#include "cOverflowReport.h"
#include "cUniformBlock.h"
#include "DebugLinesPlatform.h"
#include "OverlayPlatform.h"
#include "RendererPlatform.h"

#include <Platform/Log.h>
#include <Platform/UserMessage.h>

#include <atomic>
#include <utility>

namespace brenvik::Renderer
{
	namespace
	{
		sFrameData s_frames[2];
		// The picture's size; the drawable's is the targets' size, which the window may change.
		uint32_t s_width = 0;
		uint32_t s_height = 0;
		uint32_t s_drawableWidth = 0;
		uint32_t s_drawableHeight = 0;
		uint32_t s_pendingWidth = 0;
		uint32_t s_pendingHeight = 0;
		bool s_isResizePending = false;
		// A resize that failed leaves no targets to draw to; frames still change hands undrawn.
		bool s_areViewsLost = false;
		sPictureArea s_pictureArea;
		cUniformBlock s_frameBlock(eBlockKind::PerFrame);
		cUniformBlock s_drawBlock(eBlockKind::PerDraw);
		cFrameCapture s_frameCapture;
		std::atomic<bool> s_isFrameWaitAbandoned = false;
		uint32_t s_drawnFrameCount = 0;
		bool s_isDrawing = true;
		bool s_isVerticalSyncOn = false;

		cOutcome CreateUniformBlock(cUniformBlock& io_block)
		{
			const cOutcome outcome = io_block.Create();
			if (outcome)
			{
				io_block.Bind();
			}
			return outcome;
		}

		cOutcome CreateHandOffEvent(Sync::cWaitableEvent& io_event, const Sync::eStartState i_startState)
		{
			return io_event.Create(Sync::eResetMode::Automatic, i_startState);
		}

		// No sorting or batching: one draw per pair in submission order, each pair's effect bound in full (a
		// graphics half may leave out a call that repeats what is already bound; the image is the same).
		void DrawItems(const sFrameData& i_frame)
		{
			for (uint16_t i = 0; i < i_frame.itemCount && i < MaxDrawItemCount; ++i)
			{
				const sDrawItem& item = i_frame.items[i];
				s_drawBlock.Upload(&item.objectToWorld);
				item.effect->Bind();
				item.mesh->Draw();
			}
		}

		// The targets, the viewport and the screenshot's memory at the drawable's size.
		cOutcome FitViews()
		{
			s_pictureArea = FitPicture(s_width, s_height, s_drawableWidth, s_drawableHeight);
			Platform::SetViewport(s_pictureArea);
			return s_frameCapture.Prepare(s_drawableWidth, s_drawableHeight);
		}

		// Between frames only: the last frame's draws are done and the next one's not begun.
		void ApplyPendingResize()
		{
			if (!s_isResizePending)
			{
				return;
			}
			s_isResizePending = false;
			if (s_pendingWidth == s_drawableWidth && s_pendingHeight == s_drawableHeight && !s_areViewsLost)
			{
				return;
			}
			s_drawableWidth = s_pendingWidth;
			s_drawableHeight = s_pendingHeight;
			s_areViewsLost = !Platform::ResizeViews(s_drawableWidth, s_drawableHeight);
			if (s_areViewsLost)
			{
				Log::WriteError("The renderer can't follow the main window's new size of %u x %u, so it draws nothing "
								"until the next size",
					s_drawableWidth, s_drawableHeight);
				return;
			}
			// A screenshot without memory has said so; the frames are drawn all the same.
			FitViews();
			Log::Write("The main window's drawable is now %u x %u; the picture is %u x %u at (%u, %u)", s_drawableWidth,
				s_drawableHeight, s_pictureArea.width, s_pictureArea.height, s_pictureArea.x, s_pictureArea.y);
		}

		// In world space already: the draw block holds the identity for them.
		void DrawDebugLines(const sFrameData& i_frame)
		{
			if (i_frame.debugLines.vertexCount == 0)
			{
				return;
			}
			const sPerDrawBlock identity;
			s_drawBlock.Upload(&identity);
			DebugLines::Draw(i_frame.debugLines);
		}

		void PresentFrame()
		{
			if (uint8_t* const pixels = s_frameCapture.GetPixels())
			{
				Platform::ReadBackFrame(pixels, s_drawableWidth, s_drawableHeight);
				s_frameCapture.MarkFilled();
			}
			Platform::Present();
		}
	}

	sFrameData* s_frameBeingFilled = &s_frames[0];
	sFrameData* s_frameBeingDrawn = &s_frames[1];
	Sync::cWaitableEvent s_frameIsFilled;
	Sync::cWaitableEvent s_frameMayBeFilled;

	void SetScreenshotPath(const char* const i_path)
	{
		s_frameCapture.SetPath(i_path);
	}

	void SetDrawing(const bool i_isDrawing)
	{
		s_isDrawing = i_isDrawing;
	}

	bool IsDrawing()
	{
		return s_isDrawing;
	}

	cOutcome Start(const sStartParameters& i_parameters)
	{
		s_width = i_parameters.width;
		s_height = i_parameters.height;
		s_drawableWidth = s_width;
		s_drawableHeight = s_height;
		s_isResizePending = false;
		s_areViewsLost = false;
		s_isFrameWaitAbandoned = false;
		s_drawnFrameCount = 0;
		s_isVerticalSyncOn = i_parameters.isVerticalSyncOn;
		if (const cOutcome outcome = Platform::CreateDevice(i_parameters.window, i_parameters.isVerticalSyncOn);
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateUniformBlock(s_frameBlock); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateUniformBlock(s_drawBlock); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateHandOffEvent(s_frameIsFilled, Sync::eStartState::Clear); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateHandOffEvent(s_frameMayBeFilled, Sync::eStartState::Set); !outcome)
		{
			return outcome;
		}
		return CreateViews();
	}

	cOutcome CreateViews()
	{
		if (const cOutcome outcome = Platform::CreateViews(s_drawableWidth, s_drawableHeight); !outcome)
		{
			return outcome;
		}
		return FitViews();
	}

	void DrawFrame(void (*const i_beforeHandOff)())
	{
		if (s_isFrameWaitAbandoned)
		{
			return;
		}
		if (!s_frameIsFilled.Wait(Sync::NoTimeLimit))
		{
			Log::WriteError("Waiting for the application loop to submit data to be rendered failed");
			UserMessage::Show("The renderer failed to wait for the application to submit data to be rendered. The "
							  "application is probably in a bad state and should be exited");
			return;
		}
		// The wake may have been the abandonment rather than a frame.
		if (s_isFrameWaitAbandoned)
		{
			return;
		}
		// The loop is still waiting for the signal below, so it reads neither pointer now.
		std::swap(s_frameBeingFilled, s_frameBeingDrawn);
		if (i_beforeHandOff)
		{
			i_beforeHandOff();
		}
		if (!s_frameMayBeFilled.Set())
		{
			Log::WriteError("Failed to signal that new render data can be submitted");
			UserMessage::Show("The renderer failed to signal to the application that new graphics data can be "
							  "submitted. The application is probably in a bad state and should be exited");
			return;
		}
		sFrameData& frame = *s_frameBeingDrawn;
		ApplyPendingResize();
		if (s_isDrawing && !s_areViewsLost)
		{
			Platform::ClearTargets(frame.clearColor);
			s_frameBlock.Upload(&frame.perFrame);
			DrawItems(frame);
			DrawDebugLines(frame);
			Overlay::Draw(frame.overlay, s_width, s_height);
			PresentFrame();
		}
		++s_drawnFrameCount;
		frame.ReleaseItems();
		frame.debugLines.Clear();
		frame.overlay.Clear();
		Platform::ReleaseAbandonedObjects();
	}

	void ResizeSurface(const uint32_t i_width, const uint32_t i_height)
	{
		if (i_width == 0 || i_height == 0)
		{
			return;
		}
		s_pendingWidth = i_width;
		s_pendingHeight = i_height;
		s_isResizePending = true;
	}

	cOutcome SetVerticalSync(const bool i_isOn)
	{
		if (i_isOn == s_isVerticalSyncOn)
		{
			return Outcomes::Success;
		}
		const cOutcome outcome = Platform::SetVerticalSync(i_isOn);
		if (outcome)
		{
			s_isVerticalSyncOn = i_isOn;
		}
		return outcome;
	}

	bool IsVerticalSyncOn()
	{
		return s_isVerticalSyncOn;
	}

	void MapWindowPointToPicture(const int32_t i_x, const int32_t i_y, int32_t& o_x, int32_t& o_y)
	{
		// The size the next frame is drawn at: the pointer follows a resize before it is drawn.
		const uint32_t width = s_isResizePending ? s_pendingWidth : s_drawableWidth;
		const uint32_t height = s_isResizePending ? s_pendingHeight : s_drawableHeight;
		const sPictureArea area = FitPicture(s_width, s_height, width, height);
		// Before a picture (or a drawable) there is nothing to fit: the window's pixels stand for it.
		if (s_width == 0 || s_height == 0 || area.width == 0 || area.height == 0)
		{
			o_x = i_x;
			o_y = i_y;
			return;
		}
		const auto map =
			[](const int32_t i_point, const uint32_t i_start, const uint32_t i_areaSize, const uint32_t i_pictureSize)
		{
			const int64_t offset = static_cast<int64_t>(i_point) - static_cast<int64_t>(i_start);
			return static_cast<int32_t>(
				offset * static_cast<int64_t>(i_pictureSize) / static_cast<int64_t>(i_areaSize));
		};
		o_x = map(i_x, area.x, area.width, s_width);
		o_y = map(i_y, area.y, area.height, s_height);
	}

	uint32_t GetSurfaceWidth()
	{
		return s_width;
	}

	uint32_t GetSurfaceHeight()
	{
		return s_height;
	}

	uint32_t GetDrawnFrameCount()
	{
		return s_drawnFrameCount;
	}

	void AbandonFrameWait()
	{
		s_isFrameWaitAbandoned = true;
		s_frameIsFilled.Set();
	}

	void Stop()
	{
		s_frames[0].ReleaseItems();
		s_frames[1].ReleaseItems();
		s_frames[0].overlay.Clear();
		s_frames[1].overlay.Clear();
		s_frames[0].debugLines.Clear();
		s_frames[1].debugLines.Clear();
		DebugLines::Stop();
		Overlay::Stop();
		s_frameBlock.Release();
		s_drawBlock.Release();
		Platform::ReleaseDevice();
		// The pixels are already in memory: nothing here needs the device.
		s_frameCapture.WriteAndRelease();
		cOverflowReport::WriteCounts();
	}
}
