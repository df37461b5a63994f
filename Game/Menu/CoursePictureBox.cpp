/*
 * Computes a quarter-scale box near the surface's top right: on 1600 by 900, 400 by 225 at (1168,
 * 45).
 */
#include "CoursePictureBox.h"

#include <Graphics/Renderer.h>

namespace brenvik::CoursePictureBox
{
	sMenuBox Place()
	{
		const auto width = static_cast<float>(Renderer::GetSurfaceWidth());
		const auto height = static_cast<float>(Renderer::GetSurfaceHeight());
		const float boxWidth = width * 0.25f;
		return {width - boxWidth - width * 0.02f, height * 0.05f, boxWidth, boxWidth * height / width};
	}
}
