// Renderer: brings up the device on the main window with its views and uniform blocks, and
// draws the frames the application loop hands over in two alternating records.
//
// Every function runs on the main thread, except two things the application-loop thread does:
// it fills the record s_frameBeingFilled points to, and only between a successful wait on
// s_frameMayBeFilled and its signal of s_frameIsFilled; and it may call AbandonFrameWait.
// Nothing is created again while running, except the targets, which follow the window's
// drawable size: the picture keeps the start's width : height in the largest rectangle of that
// aspect centred on the drawable, and the rest is cleared in the frame's clear colour. The
// renderer draws what it is given in submission order; it does not sort, batch or cull. Over
// the pairs it draws the frame's debug lines (DebugLines.h), then its screen overlay (Overlay.h).
#pragma once

#include "sFrameData.h"

#include <Platform/cOutcome.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/tWindowHandle.h>

#include <cstdint>

namespace brenvik::Renderer
{
	struct sStartParameters
	{
		// The main window; its drawing surface starts exactly width x height pixels, the picture's size.
		tWindowHandle window = nullptr;
		uint16_t width = 0;
		uint16_t height = 0;
		// Presenting waits for the vertical blank (where the driver allows).
		bool isVerticalSyncOn = false;
	};

	// Asks for the drawing surface the renderer needs; call before the main window is created (video already
	// initialised).
	cOutcome PrepareWindowAttributes();
	// With a path, every frame is kept and Stop writes the last drawn one there as PNG; call before Start. Null: none.
	void SetScreenshotPath(const char* i_path);
	// False: DrawFrame takes and gives back each record as usual but touches no pixel and presents nothing (a run
	// that only checks what the simulation does). True by default; call before Start.
	void SetDrawing(bool i_isDrawing);
	// What SetDrawing chose; the application loop then hands over only a frame now and then. Any thread.
	bool IsDrawing();

	// Creates the device on the main window, the two uniform blocks, the hand-off events and the views; stops at the
	// first failure.
	cOutcome Start(const sStartParameters& i_parameters);
	// The last step of Start: the colour and depth targets, the viewport and the screenshot's memory.
	cOutcome CreateViews();
	// Waits without limit for a filled record, hands the other record to the loop, then draws and presents.
	// i_beforeHandOff, if given, runs right before the hand-off (the pump, so the loop reads fresh keys).
	void DrawFrame(void (*i_beforeHandOff)() = nullptr);
	// The window's drawing surface is now i_width x i_height pixels (a window manager, fullscreen):
	// the next frame drawn follows it. A size of 0 (a minimised window) is ignored. Main thread.
	void ResizeSurface(uint32_t i_width, uint32_t i_height);
	// Presenting waits for the vertical blank from now on, or not, where the driver allows; a refusal logs one
	// line and leaves the old way. Main thread, once started.
	cOutcome SetVerticalSync(bool i_isOn);
	// What Start or the last successful SetVerticalSync chose. Main thread.
	bool IsVerticalSyncOn();
	// The picture's pixel (the overlay's coordinates) under the window's pixel (i_x, i_y), as the picture is
	// fitted to the drawable's latest size; a point on the bars beside it maps outside 0 to the picture's size.
	// Main thread, once started.
	void MapWindowPointToPicture(int32_t i_x, int32_t i_y, int32_t& o_x, int32_t& o_y);
	// The picture's size in pixels, as Start was given it (also the projection's aspect). Any thread once started.
	uint32_t GetSurfaceWidth();
	uint32_t GetSurfaceHeight();
	// Frames drawn and presented since Start.
	uint32_t GetDrawnFrameCount();
	// Ends a DrawFrame wait at once, and makes every DrawFrame until the next Start return without drawing. Any thread.
	void AbandonFrameWait();
	// Gives back every reference both records hold, releases what Start created and writes the screenshot; a second
	// call does nothing.
	void Stop();

	// The record the application loop fills.
	extern sFrameData* s_frameBeingFilled;
	// The record the main thread draws.
	extern sFrameData* s_frameBeingDrawn;
	// Automatic reset, created clear: the loop signals a complete record, DrawFrame waits for it.
	extern Sync::cWaitableEvent s_frameIsFilled;
	// Automatic reset, created set: DrawFrame signals that the other record may be filled, the loop waits for it.
	extern Sync::cWaitableEvent s_frameMayBeFilled;
}
