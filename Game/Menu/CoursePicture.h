// CoursePicture: where the course select shows the selected course's still picture. The
// overlay has no images yet, so it draws nothing; once it has, this is the one place that draws
// data's picture of the course into the box. Application-loop thread, while it fills a frame record.
#pragma once

#include "cMenu.h"

#include <string>

namespace brenvik::CoursePicture
{
	// The picture's box: the right part of the picture, beside the list.
	sMenuBox Place();
	// The course i_name's picture in i_box.
	void Submit(const std::string& i_name, const sMenuBox& i_box);
}
