// The collision world's shared state and the steps of an update, for the collision system's own
// files and its tests; the game uses Collision.h and cCollider.h.
//
// Same thread rules as Collision.h: one thread at a time, no locks.
#pragma once

#include "Geometry.h"

#include <Math/sVec3.h>
#include <Platform/Os.h>

#include <cstdint>
#include <span>
#include <vector>

namespace brenvik
{
	class cCollider;
}

namespace brenvik::Collision
{
	// The layers file, used in place. Its views point into bytes.
	struct sLayerTable
	{
		sFileContents bytes;
		uint32_t count = 0;
		const uint8_t* masks = nullptr;
		const uint8_t* nameOffsets = nullptr;
		const char* nameBlock = nullptr;
		uint64_t nameBlockSize = 0;
	};

	struct sColliderPair
	{
		cCollider* first = nullptr;
		cCollider* second = nullptr;
	};

	// A pair found overlapping: first is the earlier collider (the lower id), the normal points from second toward
	// first.
	struct sPairContact
	{
		cCollider* first = nullptr;
		cCollider* second = nullptr;
		Math::sVec3 normal;
		float penetrationDepth = 0.0f;
	};

	enum class eContactKind
	{
		Begin,
		Stay,
		End,
	};

	extern sLayerTable s_layerTable;
	// Every collider in the world, in creation (so id) order; the world holds one reference on each.
	extern std::vector<cCollider*> s_colliders;
	// Pairs touching at the end of the last update, in ascending pair-key order.
	extern std::vector<sColliderPair> s_currentContacts;

	// First's id in the high half, second's in the low: ascending keys are creation order.
	uint64_t GetPairKey(const cCollider& i_first, const cCollider& i_second);
	// Whether the game still holds i_collider (a reference besides the world's).
	bool IsHeldByGame(const cCollider& i_collider);
	// i_collider's shape at its owner's current position.
	sWorldShape PlaceShape(const cCollider& i_collider);

	// Takes out the colliders the game has released, ends their contacts for the partners still held and frees
	// them; repeats while end callbacks release more.
	void ReleaseUnheldColliders();
	// Pushes the owners of each non-trigger pair apart and removes their approach speed, in up to four passes.
	void ResolvePenetrations(std::span<const sPairContact> i_foundPairs);
	// Calls the i_kind callback of both colliders of each pair that the game still holds, first before second.
	void DispatchContacts(eContactKind i_kind, std::span<const sPairContact> i_pairs);
	// Gives back the memory of the lists Update keeps from one call to the next.
	void ReleaseUpdateLists();
}
