/*
 * Builds one course marker through the shared placing helper, then points its collider's userData
 * back at it, which is how cCourseWorld::FindCheckpoint recognises a touched marker.
 */
#include "cCheckpoint.h"

#include "CourseObject.h"

#include <Platform/Release.h>

namespace brenvik
{
	cOutcome cCheckpoint::Create(
		const uint32_t i_index, const Math::sVec3& i_position, cMesh* const i_mesh, cEffect* const i_effect)
	{
		index = i_index;
		if (const cOutcome outcome =
				CourseObject::Place(*this, i_position, i_mesh, i_effect, "data/colliders/checkpoint.bincollider");
			!outcome)
		{
			return outcome;
		}
		collider->userData = this;
		return Outcomes::Success;
	}

	void cCheckpoint::Release()
	{
		brenvik::Release(collider);
	}
}
