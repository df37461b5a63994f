/*
 * Turns the bytes of a built collider file into a collider registered in the world, and frees it
 * when its last reference goes. Both Load overloads and Reload pass through DecodeFile, which
 * checks the size and then the content, so no description reaches a collider unchecked. Register
 * secures the world's slot and the object before it adds the collider to the world. Reload
 * replaces descriptions in place, so pointers to the colliders stay valid.
 */
#include "cCollider.h"

#include "Collision.h"
#include "LittleEndian.h"
#include "World.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <cmath>
#include <new>
#include <string>

namespace brenvik
{
	namespace
	{
		constexpr size_t BuiltColliderSize = sizeof(Collision::sColliderDescription);

		Math::sVec3 ReadVec3(const uint8_t* const i_bytes)
		{
			return {Collision::ReadF32LittleEndian(i_bytes), Collision::ReadF32LittleEndian(i_bytes + 4),
				Collision::ReadF32LittleEndian(i_bytes + 8)};
		}

		// Fields lie at fixed offsets: center at 0, half extents at 12, radius at 24, then four
		// single bytes at 28 to 31. Nothing here checks bounds, so DecodeFile compares the size
		// first.
		Collision::sColliderDescription DecodeDescription(const uint8_t* const i_bytes)
		{
			Collision::sColliderDescription description;
			description.center = ReadVec3(i_bytes);
			description.halfExtents = ReadVec3(i_bytes + 12);
			description.radius = Collision::ReadF32LittleEndian(i_bytes + 24);
			description.shape = static_cast<Collision::eShape>(i_bytes[28]);
			description.layer = i_bytes[29];
			description.flags = i_bytes[30];
			description.unused = i_bytes[31];
			return description;
		}

		bool IsFinite(const Math::sVec3& i_vector)
		{
			// Positive infinity passes a greater-than-zero test, so it has to be caught here.
			return std::isfinite(i_vector.x) && std::isfinite(i_vector.y) && std::isfinite(i_vector.z);
		}

		bool IsWithinLargestSize(const Math::sVec3& i_halfExtents)
		{
			return i_halfExtents.x <= Collision::LargestSize && i_halfExtents.y <= Collision::LargestSize &&
				i_halfExtents.z <= Collision::LargestSize;
		}

		// The first reason the description is not a valid collider, or null.
		const char* FindDescriptionProblem(const Collision::sColliderDescription& i_description)
		{
			// A sphere must carry positive half extents as well, while the radius is looked at
			// only for a sphere. The finite checks come before the size limit, so that limit
			// compares finite values only.
			const Math::sVec3& halfExtents = i_description.halfExtents;
			if (static_cast<uint8_t>(i_description.shape) > static_cast<uint8_t>(Collision::eShape::Box))
			{
				return "its shape is unknown";
			}
			// Written so that a NaN half extent fails too.
			if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) || !IsFinite(halfExtents) ||
				!IsFinite(i_description.center))
			{
				return "its size or its center isn't valid";
			}
			const bool isSphere = i_description.shape == Collision::eShape::Sphere;
			if (isSphere && !(i_description.radius > 0.0f && std::isfinite(i_description.radius)))
			{
				return "it is a sphere without a valid radius";
			}
			if (!IsWithinLargestSize(halfExtents) || (isSphere && i_description.radius > Collision::LargestSize))
			{
				// Stops the build if LargestSize changes while the text below still says 4096.
				static_assert(Collision::LargestSize == 4096.0f, "the reason names the largest size");
				return "its size is over 4096 units, too large for a float position to resolve the motion on it";
			}
			// Layers count from 0: with 5 layers, 4 is the last one accepted.
			if (i_description.layer >= Collision::GetLayerCount())
			{
				return "its layer isn't in the game's layers file (it was built with a different layers file: build "
					   "the game's assets again)";
			}
			if ((i_description.flags & ~Collision::eColliderFlags::AllKnown) != 0)
			{
				return "it has unknown flags";
			}
			return nullptr;
		}

		// Room for one more entry in the world, so that registering cannot fail once the collider exists.
		bool ReserveWorldEntry()
		{
			try
			{
				// Only the capacity grows, not the size, so a later failure in Register leaves no
				// entry to take out.
				Collision::s_colliders.reserve(Collision::s_colliders.size() + 1);
				return true;
			}
			catch (const std::bad_alloc&)
			{
				return false;
			}
		}
	}

	cLoadedFiles<cCollider> cCollider::s_loadedFiles;
	// Destroyed after every static of default priority, which may still hold a collider.
	__attribute__((init_priority(102))) cLiveObjects<cCollider> cCollider::s_liveColliders("collider");

	// Keeps a plain pointer to the owner, which must stay alive for as long as the game holds its
	// reference: each update reads the owner's position through PlaceShape, even for a disabled
	// collider.
	cCollider::cCollider(
		const Collision::sColliderDescription& i_description, sMotionState& i_owner, const uint32_t i_id)
		: description(i_description), owner(&i_owner), id(i_id)
	{
	}

	bool cCollider::IsWorldReady(const char* const i_name)
	{
		if (!Collision::s_isInitialized)
		{
			Log::WriteError(
				"The collider \"%s\" can't be loaded because Collision::Initialize() hasn't been called", i_name);
			return false;
		}
		return true;
	}

	cOutcome cCollider::Load(const char* const i_path, sMotionState& i_owner, cCollider*& o_collider)
	{
		o_collider = nullptr;
		// The reader refuses a null path itself; the lines still need something to name.
		const char* const path = i_path != nullptr ? i_path : "(null)";
		if (!IsWorldReady(path))
		{
			return Outcomes::Failure;
		}
		Collision::sColliderDescription description;
		if (const cOutcome read = ReadDescription(i_path, description); !read)
		{
			return read;
		}
		return Register(description, path, i_path, i_owner, o_collider);
	}

	cOutcome cCollider::Load(const uint8_t* const i_bytes, const uint64_t i_size, const char* const i_name,
		sMotionState& i_owner, cCollider*& o_collider)
	{
		o_collider = nullptr;
		if (!IsWorldReady(i_name))
		{
			return Outcomes::Failure;
		}
		Collision::sColliderDescription description;
		if (const cOutcome read = DecodeFile(i_name, i_bytes, i_size, description); !read)
		{
			return read;
		}
		// The null path keeps this collider out of s_loadedFiles, so Reload doesn't reach it.
		return Register(description, i_name, nullptr, i_owner, o_collider);
	}

	cOutcome cCollider::Register(const Collision::sColliderDescription& i_description, const char* const i_name,
		const char* const i_path, sMotionState& i_owner, cCollider*& o_collider)
	{
		// When reserving fails nothing is allocated, and both failures share the branch below,
		// where deleting null does nothing.
		cCollider* const collider = ReserveWorldEntry()
			? new (std::nothrow) cCollider(i_description, i_owner, Collision::s_nextColliderId)
			: nullptr;
		if (collider == nullptr || !s_liveColliders.Add(collider, i_name))
		{
			delete collider;
			Log::WriteError("Failed to allocate memory for the collider \"%s\"", i_name);
			return Outcomes::OutOfMemory;
		}
		// Advanced only on success, so a failed load uses up no id. Ids must rise in the order of
		// s_colliders, because pair keys are built from them and ClassifyContacts merges two lists
		// sorted by those keys.
		++Collision::s_nextColliderId;
		// The world's reference; the one the collider was made with is the caller's.
		collider->m_referenceCount.fetch_add(1, std::memory_order_relaxed);
		// Fits in the capacity ReserveWorldEntry made, so it neither reallocates nor throws.
		Collision::s_colliders.push_back(collider);
		if (i_path != nullptr)
		{
			s_loadedFiles.Add(i_path, collider);
		}
		o_collider = collider;
		return Outcomes::Success;
	}

	cOutcome cCollider::ReadDescription(const char* const i_path, Collision::sColliderDescription& o_description)
	{
		const char* const path = i_path != nullptr ? i_path : "(null)";
		sFileContents file;
		std::string readError;
		const cOutcome read = Os::ReadWholeFile(i_path, file, &readError);
		if (read.Failed())
		{
			Log::WriteError("Failed to load the collider file \"%s\": %s", path, readError.c_str());
			return read;
		}
		const cOutcome decoded = DecodeFile(path, file.data, file.size, o_description);
		// The description holds copies of the values, so the bytes can go whether or not decoding
		// succeeded.
		file.Free();
		return decoded;
	}

	cOutcome cCollider::DecodeFile(const char* const i_path, const uint8_t* const i_bytes, const uint64_t i_size,
		Collision::sColliderDescription& o_description)
	{
		if (i_size != BuiltColliderSize)
		{
			Log::WriteError("The collider file \"%s\" is %zu bytes, but a built collider is always %zu bytes", i_path,
				static_cast<size_t>(i_size), BuiltColliderSize);
			return Outcomes::InvalidFile;
		}
		o_description = DecodeDescription(i_bytes);
		if (const char* const problem = FindDescriptionProblem(o_description))
		{
			Log::WriteError("The collider file \"%s\" is invalid: %s", i_path, problem);
			return Outcomes::InvalidFile;
		}
		return Outcomes::Success;
	}

	cOutcome cCollider::Reload(const char* const i_path, size_t& o_count)
	{
		o_count = 0;
		Collision::sColliderDescription description;
		bool isRead = false;
		cOutcome result = Outcomes::Success;
		// The first collider visited triggers the read and later ones reuse its result. With three
		// colliders and a bad file, the first visit logs the error, the other two return at once
		// and o_count stays 0. When no collider came from i_path, the file isn't opened and the
		// result is Success.
		s_loadedFiles.ForEach(i_path,
			[&](cCollider& io_collider)
			{
				// Read once, and only when some collider came from the file.
				if (!result || (!isRead && !(result = ReadDescription(i_path, description))))
				{
					return;
				}
				isRead = true;
				io_collider.description = description;
				++o_count;
			});
		return result;
	}

	uint16_t cCollider::DecrementReferenceCount()
	{
		// Release and acquire: whatever other holders did with the collider happens before its destruction.
		const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
		// The game's release takes the count from 2 to 1, and the world's from 1 to 0, which
		// destroys the collider. newCount is a local, so it can still be returned, but a caller
		// that gets 0 must not touch the collider again.
		if (newCount == 0)
		{
			delete this;
		}
		return newCount;
	}
}
