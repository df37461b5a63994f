// The player's silhouettes, with effects whose render states differ from the level's (which stay
// as they are).
#include "cSilhouettes.h"

#include "EffectFile.h"
#include "Run/cRecords.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/cPipelineState.h>
#include <Platform/Release.h>

namespace brenvik
{
	namespace
	{
		// Behind the player's own body, so the player hides the ghost wherever the two meet.
		constexpr float GhostDepth = -0.8f;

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

	cOutcome cSilhouettes::Load()
	{
		for (size_t silhouette = 0; silhouette < SilhouetteCount; ++silhouette)
		{
			const sSilhouetteRow& row = SilhouetteRows[silhouette];
			if (const cOutcome outcome = EffectFile::Load(row.shaderName, row.renderStateBits, m_effects[silhouette]);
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

	void cSilhouettes::Release()
	{
		m_outline.SetMesh(nullptr);
		m_outline.SetEffect(nullptr);
		for (cEffect*& effect : m_effects)
		{
			brenvik::Release(effect);
		}
	}

	void cSilhouettes::Submit(const eSilhouette i_silhouette, const sMotionState& i_where, const float i_seconds)
	{
		static_cast<sMotionState&>(m_outline) = i_where;
		m_outline.SubmitWithEffect(i_seconds, m_effects[static_cast<size_t>(i_silhouette)]);
	}

	void cSilhouettes::SubmitGhost(const cRecords& i_records, const uint32_t i_runStepCount, const float i_seconds)
	{
		sTracePoint place;
		if (!i_records.FindGhost(i_runStepCount, place))
		{
			return;
		}
		sMotionState ghost;
		ghost.position = {place.x, place.y, GhostDepth};
		Submit(eSilhouette::Ghost, ghost, i_seconds);
	}
}
