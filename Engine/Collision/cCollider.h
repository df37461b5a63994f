// cCollider: an axis-aligned box or a sphere that follows an entity in the collision world, on
// one named layer, with the game's contact callbacks.
//
// Loading registers the collider in the world, which keeps one reference; the caller gets the
// other. When the game gives its reference back the collider counts as released: it gets no
// more callbacks, raycasts skip it, and the next Collision::Update takes it out and frees it.
// The collider never moves its owner itself; Collision::Update does. Not thread-safe apart from
// the reference count: load, change and release colliders on the thread that runs the game.
#pragma once

#include "sColliderDescription.h"

#include <Math/sVec3.h>
#include <Platform/cLiveObjects.h>
#include <Platform/cLoadedFiles.h>
#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace brenvik
{
	class cCollider;
	struct sMotionState;

	// What a contact callback is told.
	struct sContact
	{
		cCollider* other = nullptr;
		// Points from other toward the collider told; (0, 0, 0) for an ended contact.
		Math::sVec3 normal;
		// How deep the shapes overlapped when found, before any pushing; 0 for an ended contact.
		float penetrationDepth = 0.0f;
	};

	class cCollider
	{
	public:
		// Callbacks are copied before each call, so one may replace itself; captures that fit in
		// two pointers copy without allocating.
		using tContactCallback = std::function<void(const sContact& i_contact)>;

		// Reads, checks and registers the collider file i_path, following i_owner; o_collider holds the caller's
		// reference, or null on failure (logged).
		static cOutcome Load(const char* i_path, sMotionState& i_owner, cCollider*& o_collider);
		// The same from the bytes such a file holds (embedded in another file); i_name stands for the file in
		// the lines. Not recorded for live reload: the file that holds the bytes is reloaded as a whole.
		static cOutcome Load(
			const uint8_t* i_bytes, uint64_t i_size, const char* i_name, sMotionState& i_owner, cCollider*& o_collider);
		// Reads i_path again into the description of every collider loaded from it; each keeps its owner,
		// place in the world, callbacks, contacts and enabled state. On failure (logged) they keep what
		// they had. o_count: the colliders changed. The thread that runs the game, between updates.
		static cOutcome Reload(const char* i_path, size_t& o_count);
		// The colliders loaded from each file; recorded only once live reload enables it.
		static cLoadedFiles<cCollider> s_loadedFiles;
		// Every collider not yet freed, with its file; one still listed at exit ends the process abnormally.
		static cLiveObjects<cCollider> s_liveColliders;

		cCollider(const cCollider&) = delete;
		cCollider& operator=(const cCollider&) = delete;

		// Atomic -1, returning the new count; the decrement that reaches 0 frees the collider.
		uint16_t DecrementReferenceCount();
		// The count as it is now: 2 while the game holds the collider in the world.
		uint16_t GetReferenceCount() const { return m_referenceCount.load(std::memory_order_relaxed); }

		// Set by the game; empty after loading.
		tContactCallback onContactBegin;
		tContactCallback onContactStay;
		tContactCallback onContactEnd;
		// The game's own, null after loading.
		void* userData = nullptr;
		// Changed only by Reload.
		Collision::sColliderDescription description;
		// The shape's center is owner->position + description.center; resolution moves the owner.
		sMotionState* const owner;
		// Creation number: later colliders have higher ids, never reused.
		const uint32_t id;
		// A disabled collider is skipped by pair tests and raycasts; its contacts end at the next update.
		bool isEnabled = true;

	private:
		cCollider(const Collision::sColliderDescription& i_description, sMotionState& i_owner, uint32_t i_id);
		// Reads and checks the file; one logged line on failure.
		static cOutcome ReadDescription(const char* i_path, Collision::sColliderDescription& o_description);
		// Checks a file's bytes; one logged line, naming i_path, on failure.
		static cOutcome DecodeFile(const char* i_path, const uint8_t* i_bytes, uint64_t i_size,
			Collision::sColliderDescription& o_description);
		// Loads with the description read; i_path, when not null, is recorded for live reload.
		static cOutcome Register(const Collision::sColliderDescription& i_description, const char* i_name,
			const char* i_path, sMotionState& i_owner, cCollider*& o_collider);
		// False, with the line, before Collision::Initialize.
		static bool IsWorldReady(const char* i_name);
		// Destroys the callbacks end, stay, then begin (reverse declaration order).
		~cCollider()
		{
			s_loadedFiles.Remove(this);
			s_liveColliders.Remove(this);
		}

		std::atomic<uint16_t> m_referenceCount = 1;
	};
}
