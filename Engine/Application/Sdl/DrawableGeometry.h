// DrawableGeometry: Xlib's XGetGeometry as the process sees it, with an answer that is always
// filled in. Mesa's software GLX path (llvmpipe, swrast) asks for the window's size after every
// swap and sizes the next frame's buffers from the answer without looking at whether the query
// failed; a window destroyed from outside or a broken connection then leaves the width and
// height unset, and its rasteriser threads write through buffers of a random size.
//
// The program itself defines XGetGeometry (exported by the link, so it comes before Xlib's for
// every library loaded into the process), calls Xlib's and, when that fails, answers an empty
// 1 x 1 drawable at the origin; the failure status is passed on unchanged. It does not change
// any answer of a query that succeeds. Any thread may make the query; Guard runs on the main thread.
#pragma once

namespace brenvik::Application::DrawableGeometry
{
	// Finds Xlib's own query once SDL has loaded Xlib; false, with the line, if it cannot be found.
	bool Guard();
}
