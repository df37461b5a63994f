// Collision: the collision world. Axis-aligned boxes and spheres (cCollider) follow entities;
// which layers touch which comes from the built layers file. Once per simulation step Update
// pushes overlapping solid colliders' owners apart and tells the colliders which contacts began,
// continue and ended; Raycast finds the nearest collider along a ray.
//
// There is no spatial partitioning: it is built for a few dozen colliders. Boxes ignore their
// owner's orientation. No locks: every function runs on one thread at a time (the game's
// initialisation and clean-up, then the simulation thread); s_isUpdating only guards against
// re-entry from contact callbacks.
#pragma once

#include <Math/sVec3.h>
#include <Platform/cOutcome.h>

#include <cstdint>

namespace brenvik
{
	class cCollider;
}

namespace brenvik::Collision
{
	inline constexpr uint32_t MaximumLayerCount = 32;

	struct sRaycastHit
	{
		cCollider* collider = nullptr;
		// origin + unit direction * distance.
		Math::sVec3 point;
		// Unit surface normal facing the ray's origin.
		Math::sVec3 normal;
		float distance = 0.0f;
	};

	// Reads and checks the game's built layers file i_layersFilePath and logs what each layer touches; fails (logged)
	// if already initialised.
	cOutcome Initialize(const char* i_layersFilePath);
	// Drops the world's reference on every collider and the layer table, without callbacks; fails from inside one.
	cOutcome CleanUp();
	// True with the index of the first layer named exactly i_name; false (not logged) when none or not initialised.
	bool FindLayerIndex(const char* i_name, uint8_t& o_layerIndex);

	// One step: purges released colliders, pushes solid pairs apart and calls the contact callbacks. Does nothing
	// when not initialised or when called from a callback.
	void Update();
	// The nearest non-trigger collider on i_layerMask's layers within i_maximumDistance along i_direction (any
	// length); o_hit is written only when true is returned. A ray that starts inside a collider misses it.
	bool Raycast(const Math::sVec3& i_origin, const Math::sVec3& i_direction, float i_maximumDistance,
		sRaycastHit& o_hit, uint32_t i_layerMask);

	// Colliders in the world, released ones not yet taken out included; 0 when not initialised.
	uint32_t GetColliderCount();
	// The i_index-th in creation order, null past the end; one the game released has a reference count of 1.
	const cCollider* GetCollider(uint32_t i_index);

	// 0 when not initialised.
	uint32_t GetLayerCount();
	// Bit j set: layer i_layerIndex touches layer j. 0 for an index out of range.
	uint32_t GetLayerMask(uint32_t i_layerIndex);
	// The layer's name inside the layer table; null for an index out of range.
	const char* GetLayerName(uint32_t i_layerIndex);

	extern bool s_isInitialized;
	// True while Update runs, contact callbacks included.
	extern bool s_isUpdating;
	// The id the next loaded collider gets; starts at 1 and is never reset.
	extern uint32_t s_nextColliderId;
}
