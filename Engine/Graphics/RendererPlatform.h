// What the portable renderer asks of its graphics interface: the device on the main window,
// the output target, clearing, reading back and presenting. One platform half implements it
// (OpenGL/Renderer.gl.cpp). Only Renderer.cpp calls it, on the main thread.
#pragma once

#include "PictureFit.h"
#include "sFrameData.h"

#include <Platform/cOutcome.h>
#include <Platform/tWindowHandle.h>

#include <cstdint>

namespace brenvik::Renderer::Platform
{
	// The device and its presentation on i_window, in step with the vertical blank when asked and
	// the driver allows (a refusal is one line, and presenting goes on without); each failure is logged.
	cOutcome CreateDevice(tWindowHandle i_window, bool i_isVerticalSyncOn);
	// The colour and depth targets of i_width x i_height and one viewport over them, depth 0 to 1.
	cOutcome CreateViews(uint32_t i_width, uint32_t i_height);
	// The targets again at the window's new drawable size, the viewport over all of them.
	cOutcome ResizeViews(uint32_t i_width, uint32_t i_height);
	// Draws go to i_area of the targets from now on; clearing still covers them whole.
	void SetViewport(const sPictureArea& i_area);
	// Clears colour to i_color, depth to 1 and the stencil (which nothing uses) to 0.
	void ClearTargets(const sColor& i_color);
	// Copies the drawn, not yet presented frame into o_pixels: RGBA, 8 bits each, top row first.
	void ReadBackFrame(uint8_t* o_pixels, uint32_t i_width, uint32_t i_height);
	// Shows the drawn frame: at once, or at the vertical blank when CreateDevice turned that on.
	void Present();
	// Presenting waits for the vertical blank from now on, or not; a refusal is one line and leaves the old way.
	cOutcome SetVerticalSync(bool i_isOn);
	// Deletes the graphics objects that other threads gave back since the last call.
	void ReleaseAbandonedObjects();
	// Releases the views and the device if they exist; a second call does nothing.
	void ReleaseDevice();
}
