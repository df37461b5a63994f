// cSilhouettes: the player's outline drawn a second time after the opaque pairs: where something
// stands in front of the player, and as the ghost of the best run on record. It owns the
// silhouettes' effects and the outline's mesh; it decides nothing about the run (where the ghost
// is comes from cRecords).
//
// Load and Release on the main thread, outside the loop; Submit in SubmitRenderData on the
// application-loop thread.
#pragma once

#include "eSilhouette.h"

#include <Graphics/cEntity.h>
#include <Platform/cOutcome.h>

namespace brenvik
{
	class cEffect;
	class cRecords;

	namespace Testing
	{
		class cParvelleProbe;
	}

	class cSilhouettes
	{
	public:
		// The silhouettes' effects and the outline they draw; stops at the first failure.
		cOutcome Load();
		// Releases whatever Load made, however far it got.
		void Release();
		// The player's outline at i_where, drawn with the silhouette's effect after what is already submitted.
		void Submit(eSilhouette i_silhouette, const sMotionState& i_where, float i_seconds);
		// The best run's player after i_runStepCount steps of this run, when i_records shows a ghost.
		void SubmitGhost(const cRecords& i_records, uint32_t i_runStepCount, float i_seconds);

	private:
		friend class Testing::cParvelleProbe;

		cEffect* m_effects[SilhouetteCount] = {};
		// Placed anew for each silhouette it draws; it has no effect of its own.
		cEntity m_outline;
	};
}
