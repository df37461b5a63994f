// cFollowCamera: the camera that follows the player a little ahead and above, eased a step at a
// time and kept inside what the course lets it show. It is not what places the world's sounds
// (SoundPlacement reads it) and draws nothing but its own view.
//
// Place on the main thread in Initialize; Follow on the application-loop thread in a step, Submit
// in SubmitRenderData on the same thread.
#pragma once

#include "Course/CourseFileFormat.h"

#include <Graphics/sCamera.h>
#include <Math/sVec3.h>

namespace brenvik
{
	namespace Testing
	{
		class cParvelleProbe;
	}

	class cFollowCamera
	{
	public:
		// At rest where it looks at a player at i_player on course i_course, shaped like the picture.
		void Place(const CourseFormat::sHeader& i_course, const Math::sVec3& i_player);
		// One step of i_seconds toward the player at i_player.
		void Follow(const Math::sVec3& i_player, float i_seconds);
		// One step of i_seconds to x = i_x, at the height and distance it keeps from a player at i_player: the
		// title's pan over the course.
		void Pan(float i_x, const Math::sVec3& i_player, float i_seconds);
		// The view, extrapolated i_seconds past the last step.
		void Submit(float i_seconds) const { m_camera.Submit(i_seconds); }
		const sCamera& Get() const { return m_camera; }

	private:
		friend class Testing::cParvelleProbe;

		// Where the camera goes with the player at i_player: a little ahead and above, inside the course's bounds.
		Math::sVec3 GetTarget(const Math::sVec3& i_player) const;
		// At i_next after a step of i_seconds, with the velocity that took it there.
		void MoveTo(const Math::sVec3& i_next, float i_seconds);

		// The course's camera bounds, taken when placed.
		float m_left = 0.0f;
		float m_right = 0.0f;
		float m_bottom = 0.0f;
		float m_top = 0.0f;
		sCamera m_camera;
	};
}
