// The player's overlays: its outline drawn a second time after the opaque pairs, with an effect
// whose render states differ from the level's (which stay as they are).
#include "cParvelle.h"

#include <Graphics/cMesh.h>
#include <Graphics/cPipelineState.h>

namespace brenvik
{
	namespace
	{
		struct sOverlayRow
		{
			const char* shaderName;
			uint8_t renderStateBits;
		};

		// Neither writes depth, so neither hides the other or anything drawn later; both cull the
		// outline's back, so each pixel is drawn once.
		constexpr sOverlayRow OverlayRows[OverlayCount] = {
			// Only where the depth test fails: where something nearer stands in front of the player.
			{"overlay_silhouette", StateBits::DepthTest | StateBits::DepthBehind},
			// See-through, and hidden by whatever stands in front of it, the player included.
			{"overlay_ghost", StateBits::Blending | StateBits::DepthTest},
		};
	}

	cOutcome cParvelle::LoadOverlays()
	{
		for (size_t overlay = 0; overlay < OverlayCount; ++overlay)
		{
			const sOverlayRow& row = OverlayRows[overlay];
			if (const cOutcome outcome = LoadEffect(row.shaderName, row.renderStateBits, m_overlayEffects[overlay]);
				!outcome)
			{
				return outcome;
			}
		}
		cMesh* mesh = nullptr;
		if (const cOutcome outcome = cMesh::Load("data/meshes/player_outline.meshbin", mesh); !outcome)
		{
			return outcome;
		}
		m_outline.SetMesh(mesh);
		mesh->DecrementReferenceCount();
		return Outcomes::Success;
	}

	void cParvelle::SubmitOverlay(const eOverlay i_overlay, const sMotionState& i_where, const float i_seconds)
	{
		static_cast<sMotionState&>(m_outline) = i_where;
		m_outline.SubmitWithEffect(i_seconds, m_overlayEffects[static_cast<size_t>(i_overlay)]);
	}
}
