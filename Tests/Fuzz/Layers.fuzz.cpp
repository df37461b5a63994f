// Any bytes as "game.binlayers": Collision::Initialize fails cleanly with its line, or every
// layer it then reports can be found by name, and a built collider can join the world.
#include "FuzzSupport.h"

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEntity.h>

#include <cstring>

namespace
{
	using namespace brenvik;

	void CheckLayers()
	{
		const uint32_t count = Collision::GetLayerCount();
		Fuzz::Require(count >= 1 && count <= Collision::MaximumLayerCount, "a loaded layer count is out of range");
		for (uint32_t i = 0; i < count; ++i)
		{
			const char* const name = Collision::GetLayerName(i);
			Fuzz::Require(name != nullptr, "a loaded layer has no name");
			uint8_t found = 0xFF;
			// An index below i is accepted because two layers may share a name: if layers 2 and 5
			// do, looking up either may give 2.
			Fuzz::Require(Collision::FindLayerIndex(name, found) && found <= i, "a layer isn't found by its own name");
			const uint32_t mask = Collision::GetLayerMask(i);
			// With 3 layers, mask 0b111 shifts to 0 and passes, while 0b1000 leaves 1 and fails. A
			// count of 32 is tested first, since shifting a 32-bit value by 32 is undefined and
			// every bit then names a layer.
			Fuzz::Require(count == 32 || (mask >> count) == 0, "a layer touches a layer that doesn't exist");
		}
		Fuzz::Require(Collision::GetLayerName(count) == nullptr && Collision::GetLayerMask(count) == 0,
			"the layer after the last one exists");
	}

	// A refused collider is acceptable here as long as it logs a line, because the layers come
	// from the fuzzed input.
	void JoinBuiltCollider()
	{
		cEntity owner;
		cCollider* collider = nullptr;
		Fuzz::ResetLineCount();
		const cOutcome outcome = cCollider::Load("data/colliders/player.bincollider", owner, collider);
		Fuzz::RequireLoggedFailure(outcome, "cCollider::Load");
		if (collider != nullptr)
		{
			Collision::Update();
			collider->DecrementReferenceCount();
			// Runs while owner still exists, so that the released collider leaves the world first.
			Collision::Update();
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("layers", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(Fuzz::LayersFilePath, i_data, i_size);
	Fuzz::ResetLineCount();
	const cOutcome outcome = Collision::Initialize(Fuzz::LayersFilePath);
	Fuzz::RequireLoggedFailure(outcome, "Collision::Initialize");
	Fuzz::Require(
		outcome.Succeeded() == Collision::s_isInitialized, "Collision::Initialize's outcome disagrees with its state");
	if (outcome.Failed())
	{
		Fuzz::Require(Collision::GetLayerCount() == 0, "a failed initialisation left layers behind");
		return 0;
	}
	CheckLayers();
	JoinBuiltCollider();
	// Each input initialises the world anew, so a successful one has to be torn down before the
	// next.
	Fuzz::Require(Collision::CleanUp().Succeeded(), "Collision::CleanUp failed");
	return 0;
}
