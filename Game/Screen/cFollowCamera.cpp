// The camera's follow step.
#include "cFollowCamera.h"

#include <Graphics/Renderer.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr Math::sVec3 CameraOffset{2.5f, 2.0f, 13.0f};
		constexpr float FollowRate = 5.0f;
		// The game's own shape, for a run with no picture to take it from.
		constexpr float DefaultAspectRatio = 1.7777778f;

		float Approach(const float i_old, const float i_target, const float i_fraction)
		{
			return (i_target - i_old) * i_fraction + i_old;
		}
	}

	Math::sVec3 cFollowCamera::GetTarget(const Math::sVec3& i_player) const
	{
		// The view never leaves what the course lets it show.
		const Math::sVec3 followed = i_player + CameraOffset;
		return {std::fmin(std::fmax(followed.x, m_left), m_right), std::fmin(std::fmax(followed.y, m_bottom), m_top),
			followed.z};
	}

	void cFollowCamera::Place(const CourseFormat::sHeader& i_course, const Math::sVec3& i_player)
	{
		m_left = i_course.cameraLeft;
		m_right = i_course.cameraRight;
		m_bottom = i_course.cameraBottom;
		m_top = i_course.cameraTop;
		m_camera.position = GetTarget(i_player);
		m_camera.velocity = {};
		m_camera.acceleration = {};
		// A turn of -0.1 rad about x tips the view slightly down.
		m_camera.orientation = {std::cos(-0.05f), std::sin(-0.05f), 0.0f, 0.0f};
		m_camera.spinAxis = {0.0f, 1.0f, 0.0f};
		m_camera.spinRate = 0.0f;
		m_camera.verticalFieldOfView = 0.7853982f;
		// The picture's shape, not a fixed 16/9: a resolution of another shape from the settings
		// would otherwise be drawn stretched. The renderer keeps that shape whatever the window's
		// drawable becomes.
		const uint32_t pictureHeight = Renderer::GetSurfaceHeight();
		m_camera.aspectRatio = pictureHeight != 0
			? static_cast<float>(Renderer::GetSurfaceWidth()) / static_cast<float>(pictureHeight)
			: DefaultAspectRatio;
		m_camera.nearPlaneDistance = 0.1f;
		m_camera.farPlaneDistance = 100.0f;
	}

	void cFollowCamera::Follow(const Math::sVec3& i_player, const float i_seconds)
	{
		const float fraction = std::fmin(i_seconds * FollowRate, 1.0f);
		const Math::sVec3 target = GetTarget(i_player);
		const Math::sVec3 old = m_camera.position;
		MoveTo({Approach(old.x, target.x, fraction), Approach(old.y, target.y, fraction),
				   Approach(old.z, target.z, fraction)},
			i_seconds);
	}

	void cFollowCamera::Pan(const float i_x, const Math::sVec3& i_player, const float i_seconds)
	{
		const Math::sVec3 target = GetTarget(i_player);
		MoveTo({i_x, target.y, target.z}, i_seconds);
	}

	void cFollowCamera::MoveTo(const Math::sVec3& i_next, const float i_seconds)
	{
		// The velocity lets a frame between steps extrapolate the camera like every entity.
		const Math::sVec3 old = m_camera.position;
		const float perSecond = 1.0f / i_seconds;
		m_camera.velocity = {
			(i_next.x - old.x) * perSecond, (i_next.y - old.y) * perSecond, (i_next.z - old.z) * perSecond};
		m_camera.position = i_next;
	}
}
