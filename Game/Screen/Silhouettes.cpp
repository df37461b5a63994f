// The player's silhouettes: its outline drawn a second time after the opaque pairs, with an effect
// whose render states differ from the level's (which stay as they are).
#include "cParvelle.h"

#include <Graphics/cMesh.h>
#include <Graphics/cPipelineState.h>

namespace brenvik
{
	namespace
	{
		struct sSilhouetteRow
		{
			const char* shaderName;
			uint8_t renderStateBits;
		};

		// Neither writes depth, so neither hides the other or anything drawn later; both cull the
		// outline's back, so each pixel is drawn once.
		constexpr sSilhouetteRow SilhouetteRows[SilhouetteCount] = {
			// Only where the depth test fails: where something nearer stands in front of the player.
			{"silhouette_player", StateBits::DepthTest | StateBits::DepthBehind},
			// See-through, and hidden by whatever stands in front of it, the player included.
			{"silhouette_ghost", StateBits::Blending | StateBits::DepthTest},
		};
	}

	cOutcome cParvelle::LoadSilhouettes()
	{
		for (size_t silhouette = 0; silhouette < SilhouetteCount; ++silhouette)
		{
			const sSilhouetteRow& row = SilhouetteRows[silhouette];
			if (const cOutcome outcome =
					LoadEffect(row.shaderName, row.renderStateBits, m_silhouetteEffects[silhouette]);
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

	void cParvelle::SubmitSilhouette(const eSilhouette i_silhouette, const sMotionState& i_where, const float i_seconds)
	{
		static_cast<sMotionState&>(m_outline) = i_where;
		m_outline.SubmitWithEffect(i_seconds, m_silhouetteEffects[static_cast<size_t>(i_silhouette)]);
	}
}
