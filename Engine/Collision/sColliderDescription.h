// Collision::sColliderDescription: the 32-byte record of a built collider file, and the shape
// kinds and flag bits it uses.
//
// A plain value: the engine keeps it exactly as read and never changes it. It does not check
// itself; cCollider::Load validates it. Any thread may use it.
#pragma once

#include <Math/sVec3.h>

#include <cstdint>
#include <type_traits>

namespace brenvik::Collision
{
	enum class eShape : uint8_t
	{
		Sphere = 0,
		Box = 1,
	};

	// Bits of sColliderDescription::flags.
	namespace eColliderFlags
	{
		enum : uint8_t
		{
			// Contacts are reported, but the pair is never pushed apart and raycasts ignore it.
			Trigger = 1 << 0,
			// Never moved by penetration resolution; two static colliders are never tested.
			Static = 1 << 1,
			AllKnown = Trigger | Static,
		};
	}

	// The largest half extent or radius a collider may have. A shape twice this wide still lies
	// where a float position resolves a thousandth of a unit (2^-10 below 2^13), so pushing the
	// player out of it keeps the player's motion; a larger one can throw the player to where a
	// step no longer moves it.
	inline constexpr float LargestSize = 4096.0f;

	struct sColliderDescription
	{
		// Offset of the shape's center from the owner's position.
		Math::sVec3 center;
		Math::sVec3 halfExtents;
		// Read for spheres only.
		float radius = 0.0f;
		eShape shape = eShape::Box;
		uint8_t layer = 0;
		uint8_t flags = 0;
		uint8_t unused = 0;
	};
	static_assert(sizeof(sColliderDescription) == 32 && std::is_trivially_copyable_v<sColliderDescription>);

	// Whether i_description has every bit of i_flags.
	constexpr bool HasFlags(const sColliderDescription& i_description, const uint8_t i_flags)
	{
		return (i_description.flags & i_flags) == i_flags;
	}
}
