#include "CoursePicture.h"

#include <Graphics/PictureFit.h>

#include <cmath>

namespace brenvik::CoursePicture
{
	std::string GetPath(const char* const i_courseName)
	{
		return std::string("data/courses/") + i_courseName + ".image";
	}

	cOutcome Load(const char* const i_courseName, cOverlayImage& o_image)
	{
		return o_image.Load(GetPath(i_courseName).c_str());
	}

	void Submit(const cOverlayImage& i_image, const float i_left, const float i_top, const float i_width,
		const float i_height, const float i_alpha)
	{
		// An image not loaded has no shape (it fills the box): it draws nothing either way and says so once.
		const Renderer::sPictureArea area = Renderer::FitPicture(i_image.GetWidth(), i_image.GetHeight(),
			static_cast<uint32_t>(std::lround(std::fmax(i_width, 0.0f))),
			static_cast<uint32_t>(std::lround(std::fmax(i_height, 0.0f))));
		i_image.Submit(i_left + static_cast<float>(area.x), i_top + static_cast<float>(area.y),
			static_cast<float>(area.width), static_cast<float>(area.height), {1.0f, 1.0f, 1.0f, i_alpha});
	}
}
