// What the portable renderer asks of its graphics interface: the device on the main window,
// the output target, clearing, reading back and presenting. One platform half implements it
// (OpenGL/Renderer.gl.cpp). Only Renderer.cpp calls it, on the main thread.
#pragma once

#include "sFrameData.h"

#include <Platform/cOutcome.h>
#include <Platform/tWindowHandle.h>

#include <cstdint>

namespace brenvik::Renderer::Platform
{
	// The device and its presentation on i_window; each failure is logged.
	cOutcome CreateDevice(tWindowHandle i_window);
	// The colour and depth targets of i_width x i_height and one viewport over them, depth 0 to 1.
	cOutcome CreateViews(uint32_t i_width, uint32_t i_height);
	// Clears colour to i_color, depth to 1 and the stencil (which nothing uses) to 0.
	void ClearTargets(const sColor& i_color);
	// Copies the drawn, not yet presented frame into o_pixels: RGBA, 8 bits each, top row first.
	void ReadBackFrame(uint8_t* o_pixels, uint32_t i_width, uint32_t i_height);
	// Shows the drawn frame at once, without waiting for the display.
	void Present();
	// Deletes the graphics objects that other threads gave back since the last call.
	void ReleaseAbandonedObjects();
	// Releases the views and the device if they exist; a second call does nothing.
	void ReleaseDevice();
}
