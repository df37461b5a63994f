// Any bytes as a .bincollider file, in a world made from the built layers file. A collider that
// loads meets a built one at the same place: a few updates push them apart and report contacts,
// rays are cast through both, and both are released and purged.
#include "FuzzSupport.h"

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEntity.h>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.bincollider";
	constexpr const char* BuiltPath = "data/colliders/roof_start.bincollider";

	cCollider* Load(const char* const i_path, cEntity& i_owner)
	{
		Fuzz::ResetLineCount();
		cCollider* collider = nullptr;
		const cOutcome outcome = cCollider::Load(i_path, i_owner, collider);
		Fuzz::RequireLoggedFailure(outcome, "cCollider::Load");
		Fuzz::Require(
			outcome.Succeeded() == (collider != nullptr), "cCollider::Load's outcome disagrees with its collider");
		return collider;
	}

	void Exercise(cCollider& io_collider, cCollider& io_built)
	{
		int contactCount = 0;
		const auto count = [&contactCount](const sContact&)
		{
			++contactCount;
		};
		io_collider.onContactBegin = count;
		io_collider.onContactStay = count;
		io_collider.onContactEnd = count;
		for (int step = 0; step < 4; ++step)
		{
			Collision::Update();
		}
		Collision::sRaycastHit hit;
		const Math::sVec3 origin = io_built.owner->position + Math::sVec3{0.0f, 50.0f, 0.0f};
		Collision::Raycast(origin, Math::sVec3{0.0f, -1.0f, 0.0f}, 100.0f, hit, ~0u);
		Collision::Raycast(io_collider.owner->position, Math::sVec3{1.0f, 0.0f, 0.0f}, 1.0e30f, hit, ~0u);
		io_collider.isEnabled = false;
		Collision::Update();
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("collider", io_argc, io_argv);
	Fuzz::Require(Collision::Initialize(Fuzz::LayersFilePath).Succeeded(), "the built layers file doesn't load");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	cEntity owner;
	cEntity builtOwner;
	cCollider* const collider = Load(InputPath, owner);
	if (collider == nullptr)
	{
		return 0;
	}
	cCollider* const built = Load(BuiltPath, builtOwner);
	Fuzz::Require(built != nullptr, "the built collider doesn't load");
	Exercise(*collider, *built);
	collider->DecrementReferenceCount();
	built->DecrementReferenceCount();
	// The update after the game's release takes both out of the world and frees them.
	Collision::Update();
	return 0;
}
