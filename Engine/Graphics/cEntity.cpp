/*
 * Keeps an entity's counted references to its mesh and effect, and turns the entity into a draw
 * item of the frame being filled. Every change of either reference, including the destructor's,
 * goes through ReplaceReference, which keeps the counts balanced. A submitted item takes
 * references of its own, separate from the entity's.
 */
#include "cEntity.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/cOverflowReport.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>

namespace brenvik
{
	namespace
	{
		Renderer::cOverflowReport s_ignoredPairs("mesh/effect pairs beyond a frame's 100 were ignored");

		// Takes the new reference before it drops the old one; the same object changes no count.
		template <typename tShared> void ReplaceReference(tShared*& io_held, tShared* const i_new)
		{
			if (i_new == io_held)
			{
				return;
			}
			if (i_new != nullptr)
			{
				i_new->IncrementReferenceCount();
			}
			if (io_held != nullptr)
			{
				io_held->DecrementReferenceCount();
			}
			io_held = i_new;
		}
	}

	cEntity::~cEntity()
	{
		SetMesh(nullptr);
		SetEffect(nullptr);
	}

	void cEntity::SetMesh(cMesh* const i_newMesh)
	{
		ReplaceReference(mesh, i_newMesh);
	}

	void cEntity::SetEffect(cEffect* const i_newEffect)
	{
		ReplaceReference(effect, i_newEffect);
	}

	cOutcome cEntity::Load(const char* const i_meshPath, cEffect* const i_effect)
	{
		cMesh* loaded = nullptr;
		const cOutcome outcome = cMesh::Load(i_meshPath, loaded);
		if (!outcome)
		{
			return outcome;
		}
		SetMesh(loaded);
		// Drops the reference that came with the load. SetMesh has already taken the entity's own,
		// so the count does not touch 0 in between.
		loaded->DecrementReferenceCount();
		SetEffect(i_effect);
		return outcome;
	}

	void cEntity::SubmitWithEffect(const float i_extrapolationSeconds, cEffect* const i_effect) const
	{
		if (mesh == nullptr || i_effect == nullptr)
		{
			return;
		}
		const Math::sMatrix4 objectToWorld = ExtrapolateTransform(i_extrapolationSeconds);
		Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
		// Tested before the array is indexed; a full record stays as it is, and the dropped pair
		// takes no references.
		if (frame.itemCount >= Renderer::MaxDrawItemCount)
		{
			// Every dropped pair is counted, but only those for which CountDrop returns true write
			// a line.
			if (!s_ignoredPairs.CountDrop())
			{
				return;
			}
			Log::WriteError("Too many mesh/effect pairs were submitted for a single frame (max %u); the extra pair was "
							"ignored",
				static_cast<unsigned int>(Renderer::MaxDrawItemCount));
			return;
		}
		Renderer::sDrawItem& item = frame.items[frame.itemCount];
		++frame.itemCount;
		item.mesh = mesh;
		item.effect = i_effect;
		item.objectToWorld = objectToWorld;
		// The main thread draws this record later, when the entity may already hold another mesh
		// or be gone; the item's own references keep both objects alive until the record gives
		// them back.
		mesh->IncrementReferenceCount();
		i_effect->IncrementReferenceCount();
	}
}
