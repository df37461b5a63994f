// CourseObject: what the course's objects share in their making and release: an entity placed
// with a shared mesh and tint, a collider of its own that follows it and, for a moving object, its
// state machine. Any type with entity and collider members (and stateMachine, for Start). Main
// thread.
#pragma once

#include "CourseFileFormat.h"

#include <Collision/cCollider.h>
#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <Platform/cOutcome.h>
#include <Platform/Release.h>
#include <StateMachine/cStateMachine.h>

#include <string>

namespace brenvik::CourseObject
{
	inline Math::sVec3 ToVec3(const CourseFormat::sPlace& i_place)
	{
		return {i_place.x, i_place.y, i_place.z};
	}

	// Placed at i_position, showing i_mesh with i_effect, with the collider of i_colliderPath following it.
	template <typename tObject>
	cOutcome Place(
		tObject& io_object, const Math::sVec3& i_position, cMesh* i_mesh, cEffect* i_effect, const char* i_colliderPath)
	{
		io_object.entity.position = i_position;
		io_object.entity.SetMesh(i_mesh);
		io_object.entity.SetEffect(i_effect);
		return cCollider::Load(i_colliderPath, io_object.entity, io_object.collider);
	}

	// Place, then the object's machine started under i_name.
	template <typename tObject>
	cOutcome Start(tObject& io_object, const Math::sVec3& i_position, cMesh* i_mesh, cEffect* i_effect,
		const char* i_colliderPath, cStateMachineDefinition* i_definition, const std::string& i_name)
	{
		if (const cOutcome outcome = Place(io_object, i_position, i_mesh, i_effect, i_colliderPath); !outcome)
		{
			return outcome;
		}
		return io_object.stateMachine.Initialize(i_definition, i_name.c_str());
	}

	// Drops the object's collider and cleans up its machine; safe on an object never made. Its entity's mesh and
	// effect are the course world's to drop, on the main thread.
	template <typename tObject> void Release(tObject& io_object)
	{
		brenvik::Release(io_object.collider);
		io_object.stateMachine.CleanUp();
	}
}
