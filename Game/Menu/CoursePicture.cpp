/*
 * Gives the box near the picture's top right corner that is set aside for a course's still
 * picture; Submit ignores its arguments and draws nothing there.
 */
#include "CoursePicture.h"

#include <Graphics/Renderer.h>

namespace brenvik::CoursePicture
{
	sMenuBox Place()
	{
		const auto width = static_cast<float>(Renderer::GetSurfaceWidth());
		const auto height = static_cast<float>(Renderer::GetSurfaceHeight());
		const float boxWidth = width * 0.25f;
		return {width - boxWidth - width * 0.02f, height * 0.05f, boxWidth, boxWidth * height / width};
	}

	void Submit(const std::string& i_name, const sMenuBox& i_box)
	{
		// Nothing to draw with until the overlay takes images.
		(void)i_name;
		(void)i_box;
	}
}
