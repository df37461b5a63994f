// sLevelPiece: a fixed part of the course (a rooftop, the goal, the kill zone), an entity with
// the collider that follows it. The record holds one reference on the collider, which the
// course's world drops when it is released. Application-loop thread while running; main thread
// around it.
#pragma once

#include <Graphics/cEntity.h>

namespace brenvik
{
	class cCollider;

	struct sLevelPiece
	{
		cEntity entity;
		cCollider* collider = nullptr;
	};
}
