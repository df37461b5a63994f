// CoursePicture: each course's still picture, which the build makes from the game's own headless
// screenshot of the course (data/courses/<course>.image, 480 x 270), for the course select. It
// neither makes nor lays out anything else; a course without a built picture loads none (logged)
// and draws nothing.
//
// Load and release on the main thread with the overlay started (cOverlayImage); Submit on the
// loop thread while it fills a frame.
#pragma once

#include <Graphics/cOverlayImage.h>
#include <Platform/cOutcome.h>

#include <string>

namespace brenvik::CoursePicture
{
	// Where the build puts course i_courseName's picture.
	std::string GetPath(const char* i_courseName);
	// Loads course i_courseName's picture into o_image (cOverlayImage::Load).
	cOutcome Load(const char* i_courseName, cOverlayImage& o_image);
	// Draws i_image in the frame being filled, as large as fits in the box at (i_left, i_top) of i_width x i_height
	// window pixels with the picture's shape, centred in it, as opaque as i_alpha.
	void Submit(
		const cOverlayImage& i_image, float i_left, float i_top, float i_width, float i_height, float i_alpha = 1.0f);
}
