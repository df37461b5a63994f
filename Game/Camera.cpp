// The camera's follow step and what a frame hands to the renderer.
#include "cParvelle.h"

#include <Graphics/Renderer.h>
#include <Math/sMatrix4.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr Renderer::sColor BackgroundColor{0.33f, 0.42f, 0.62f, 1.0f};
		constexpr Math::sVec3 CameraOffset{2.5f, 2.0f, 13.0f};
		constexpr float FollowRate = 5.0f;
		// The game's own shape, for a run with no picture to take it from.
		constexpr float DefaultAspectRatio = 1.7777778f;

		float Approach(const float i_old, const float i_target, const float i_fraction)
		{
			return (i_target - i_old) * i_fraction + i_old;
		}
	}

	Math::sVec3 cParvelle::GetCameraTarget(const Math::sVec3& i_player) const
	{
		// The view never leaves what the course lets it show.
		const CourseFormat::sHeader& course = *m_course.header;
		const Math::sVec3 followed = i_player + CameraOffset;
		return {std::fmin(std::fmax(followed.x, course.cameraLeft), course.cameraRight),
			std::fmin(std::fmax(followed.y, course.cameraBottom), course.cameraTop), followed.z};
	}

	void cParvelle::PlaceCamera()
	{
		m_camera.position = GetCameraTarget(m_startPosition);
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

	void cParvelle::FollowPlayerWithCamera(const float i_secondCount)
	{
		const float fraction = std::fmin(i_secondCount * FollowRate, 1.0f);
		const Math::sVec3 target = GetCameraTarget(m_player.entity.position);
		const Math::sVec3 old = m_camera.position;
		const Math::sVec3 next{Approach(old.x, target.x, fraction), Approach(old.y, target.y, fraction),
			Approach(old.z, target.z, fraction)};
		// The velocity lets a frame between steps extrapolate the camera like every entity.
		const float perSecond = 1.0f / i_secondCount;
		m_camera.velocity = {(next.x - old.x) * perSecond, (next.y - old.y) * perSecond, (next.z - old.z) * perSecond};
		m_camera.position = next;
	}

	void cParvelle::SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep)
	{
		(void)i_elapsedSeconds;
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		frame.clearColor = BackgroundColor;
		m_camera.Submit(i_secondsSinceLastStep);
		for (const sLevelPiece& piece : m_pieces)
		{
			piece.entity.Submit(i_secondsSinceLastStep);
		}
		for (const cEntity& decoration : m_decorations)
		{
			decoration.Submit(i_secondsSinceLastStep);
		}
		for (const sCrumble& crumble : m_crumbles)
		{
			crumble.entity.Submit(i_secondsSinceLastStep);
		}
		for (const sMover& mover : m_movers)
		{
			mover.entity.Submit(i_secondsSinceLastStep);
		}
		for (const sGate& gate : m_gates)
		{
			gate.entity.Submit(i_secondsSinceLastStep);
		}
		for (const sCheckpoint& checkpoint : m_checkpoints)
		{
			checkpoint.entity.Submit(i_secondsSinceLastStep);
		}
		m_goal.entity.Submit(i_secondsSinceLastStep);
		m_player.entity.Submit(i_secondsSinceLastStep);
		// The silhouettes after every opaque pair, so the depth they are tested against is the whole scene's.
		SubmitGhost(i_secondsSinceLastStep);
		SubmitSilhouette(eSilhouette::Player, m_player.entity, i_secondsSinceLastStep);
		if (!m_menus.Submit())
		{
			SubmitHud();
		}
	}
}
