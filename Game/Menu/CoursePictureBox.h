// CoursePictureBox: where the course select shows the selected course's still picture, beside
// the list. Application-loop thread, while it fills a frame record.
#pragma once

#include "cMenu.h"

namespace brenvik::CoursePictureBox
{
	// The picture's box: the right part of the picture, beside the list.
	sMenuBox Place();
}
