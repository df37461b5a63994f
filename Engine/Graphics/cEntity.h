// cEntity: a rigid body drawn with one mesh and one effect.
//
// Holds one counted reference to each of its mesh and effect (either may be null; then it is not
// drawn) and gives both back when destroyed. Submit adds the body to the render data the
// application loop is filling. Construction and the first SetMesh/SetEffect may run on the main
// thread before the loop starts; afterwards only the application-loop thread uses an entity.
#pragma once

#include <Math/sMotionState.h>
#include <Platform/cOutcome.h>

namespace brenvik
{
	class cEffect;
	class cMesh;

	class cEntity : public sMotionState
	{
	public:
		cEntity() = default;
		cEntity(const cEntity&) = delete;
		cEntity& operator=(const cEntity&) = delete;
		// Gives back both references.
		~cEntity();

		// Takes a reference on i_newMesh (may be null) before it gives back the current one; the same mesh changes
		// nothing.
		void SetMesh(cMesh* i_newMesh);
		// Takes a reference on i_newEffect (may be null) before it gives back the current one; the same effect changes
		// nothing.
		void SetEffect(cEffect* i_newEffect);
		// Loads the mesh at i_meshPath and shows it with i_effect (may be null), taking a reference on each; on a
		// failed load (logged) the entity keeps what it had. Main thread, with the renderer started.
		cOutcome Load(const char* i_meshPath, cEffect* i_effect);
		// Adds the mesh/effect pair at its place i_extrapolationSeconds from now to the record being filled; logs and
		// drops it when the record is full; nothing without both a mesh and an effect. Loop thread, inside
		// SubmitRenderData.
		void Submit(float i_extrapolationSeconds) const { SubmitWithEffect(i_extrapolationSeconds, effect); }
		// As Submit, but drawn with i_effect in place of the entity's own: the same body shown a second way (a
		// silhouette with render states of its own). Loop thread, inside SubmitRenderData.
		void SubmitWithEffect(float i_extrapolationSeconds, cEffect* i_effect) const;

		// Counted references: change them only through SetMesh and SetEffect.
		cMesh* mesh = nullptr;
		cEffect* effect = nullptr;
	};
}
