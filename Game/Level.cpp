// The course: rooftops, goal, kill zone, decorations and the moving objects, from fixed tables.
#include "cParvelle.h"

#include <Collision/cCollider.h>
#include <Graphics/cMesh.h>

#include <iterator>
#include <string>

namespace brenvik
{
	namespace
	{
		struct sRoofRow
		{
			const char* name;
			float x;
			float y;
			uint8_t isWall;
		};

		constexpr sRoofRow RoofRows[] = {
			{"roof_start", 2.0f, -5.0f, 0},
			{"roof_gap", 13.5f, -5.0f, 0},
			{"roof_mid", 33.45f, -5.0f, 0},
			{"roof_gate", 57.7f, -5.0f, 0},
			{"chimney_wall", 62.2f, 6.4f, 1},
			{"roof_high", 70.7f, -1.0f, 1},
			{"roof_goal", 82.7f, -1.75f, 0},
		};

		struct sDecorationRow
		{
			uint32_t kind;
			float x;
			float y;
		};

		constexpr uint32_t ChimneyKind = 0;
		constexpr float DecorationZ = -1.3f;
		constexpr sDecorationRow DecorationRows[] = {
			{0, -2.0f, 0.8f},
			{1, 5.0f, 0.25f},
			{1, 13.5f, 0.25f},
			{0, 34.7f, 0.8f},
			{3, 53.1f, 0.4f},
			{3, 54.3f, 0.4f},
			{2, 53.7f, 1.5f},
			{1, 59.7f, 0.25f},
			{1, 69.7f, 8.25f},
			{0, 73.7f, 8.8f},
			{3, 80.1f, 6.9f},
			{3, 81.3f, 6.9f},
			{2, 80.7f, 8.0f},
			{0, 85.7f, 7.3f},
		};

		// The kinds of decoration, indexing the decoration meshes.
		constexpr const char* DecorationMeshNames[] = {"deco_chimney", "deco_vent", "deco_tank", "deco_tankleg"};

		constexpr bool AreDecorationKindsKnown()
		{
			for (const sDecorationRow& row : DecorationRows)
			{
				if (row.kind >= std::size(DecorationMeshNames))
				{
					return false;
				}
			}
			return true;
		}

		constexpr Math::sVec3 CrumbleHomes[] = {{19.2f, -0.3f, 0.0f}, {23.6f, -0.3f, 0.0f}, {28.0f, -0.3f, 0.0f}};
		constexpr Math::sVec3 MoverLeftEnd{38.2f, -0.3f, 0.0f};
		constexpr Math::sVec3 MoverRightEnd{47.2f, -0.3f, 0.0f};
		constexpr Math::sVec3 GateClosedPosition{56.7f, 3.0f, 0.0f};
		constexpr Math::sVec3 CheckpointPositions[] = {
			{0.0f, 1.0f, -1.2f}, {33.2f, 1.0f, -1.2f}, {51.7f, 1.0f, -1.2f}, {68.7f, 9.0f, -1.2f}};
		constexpr Math::sVec3 GoalPosition{83.7f, 7.7f, -1.2f};
		constexpr Math::sVec3 KillzonePosition{43.0f, -7.0f, 0.0f};

		// Each table fills exactly the game's array of the same objects.
		static_assert(std::size(RoofRows) == cParvelle::RoofPieceCount);
		static_assert(std::size(DecorationRows) == cParvelle::DecorationCount);
		static_assert(std::size(DecorationMeshNames) == cParvelle::DecorationMeshCount);
		static_assert(AreDecorationKindsKnown());
		static_assert(std::size(CrumbleHomes) == cParvelle::CrumbleCount);
		static_assert(std::size(CheckpointPositions) == cParvelle::CheckpointCount);

		std::string MeshPath(const char* const i_name)
		{
			return std::string("data/meshes/") + i_name + ".meshbin";
		}

		// A shared-mesh object: placed, tinted, and given its own collider following it.
		template <typename tRecord>
		cOutcome PlaceWithCollider(tRecord& io_record, const Math::sVec3& i_position, cMesh* i_mesh, cEffect* i_effect,
			const char* i_colliderPath)
		{
			io_record.entity.position = i_position;
			io_record.entity.SetMesh(i_mesh);
			io_record.entity.SetEffect(i_effect);
			return cCollider::Load(i_colliderPath, io_record.entity, io_record.collider);
		}
	}

	template <typename tRecord>
	cOutcome cParvelle::LoadLevelPiece(tRecord& io_record, const char* const i_meshName,
		const char* const i_colliderName, const Math::sVec3& i_position, const eTint i_tint)
	{
		io_record.entity.position = i_position;
		if (i_meshName != nullptr)
		{
			cMesh* mesh = nullptr;
			if (const cOutcome outcome = cMesh::Load(MeshPath(i_meshName).c_str(), mesh); !outcome)
			{
				return outcome;
			}
			// The entity's reference is then the only one: the piece owns its mesh alone.
			io_record.entity.SetMesh(mesh);
			mesh->DecrementReferenceCount();
			io_record.entity.SetEffect(GetEffect(i_tint));
		}
		const std::string colliderPath = std::string("data/colliders/") + i_colliderName + ".bincollider";
		return cCollider::Load(colliderPath.c_str(), io_record.entity, io_record.collider);
	}

	cOutcome cParvelle::CreateLevel()
	{
		for (size_t row = 0; row < std::size(RoofRows); ++row)
		{
			const sRoofRow& roof = RoofRows[row];
			if (const cOutcome outcome = LoadLevelPiece(m_roofPieces[row], roof.name, roof.name, {roof.x, roof.y, 0.0f},
					roof.isWall != 0 ? eTint::Wall : eTint::Roof);
				!outcome)
			{
				return outcome;
			}
		}
		if (const cOutcome outcome = LoadLevelPiece(m_goal, "goal", "goal", GoalPosition, eTint::Goal); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadLevelPiece(m_killzone, nullptr, "killzone", KillzonePosition, eTint::Roof);
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadSharedMeshes(); !outcome)
		{
			return outcome;
		}
		CreateDecorations();
		if (const cOutcome outcome = CreateCrumbles(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateMover(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateGate(); !outcome)
		{
			return outcome;
		}
		return CreateCheckpoints();
	}

	cOutcome cParvelle::LoadSharedMeshes()
	{
		const struct
		{
			const char* name;
			cMesh*& mesh;
		} objectMeshes[] = {
			{"crumble", m_crumbleMesh},
			{"mover", m_moverMesh},
			{"gate", m_gateMesh},
			{"checkpoint", m_checkpointMesh},
		};
		for (const auto& objectMesh : objectMeshes)
		{
			if (const cOutcome outcome = cMesh::Load(MeshPath(objectMesh.name).c_str(), objectMesh.mesh); !outcome)
			{
				return outcome;
			}
		}
		for (size_t kind = 0; kind < std::size(m_decorationMeshes); ++kind)
		{
			if (const cOutcome outcome =
					cMesh::Load(MeshPath(DecorationMeshNames[kind]).c_str(), m_decorationMeshes[kind]);
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	void cParvelle::CreateDecorations()
	{
		for (size_t row = 0; row < std::size(DecorationRows); ++row)
		{
			const sDecorationRow& decoration = DecorationRows[row];
			m_decorations[row].position = {decoration.x, decoration.y, DecorationZ};
			m_decorations[row].SetMesh(m_decorationMeshes[decoration.kind]);
			m_decorations[row].SetEffect(GetEffect(decoration.kind == ChimneyKind ? eTint::Brick : eTint::Metal));
		}
	}

	cOutcome cParvelle::CreateCrumbles()
	{
		for (size_t index = 0; index < std::size(m_crumbles); ++index)
		{
			sCrumble& crumble = m_crumbles[index];
			crumble.game = this;
			crumble.homePosition = CrumbleHomes[index];
			if (const cOutcome outcome = PlaceWithCollider(crumble, CrumbleHomes[index], m_crumbleMesh,
					GetEffect(eTint::CrumbleSolid), "data/colliders/crumble.bincollider");
				!outcome)
			{
				return outcome;
			}
			crumble.collider->userData = &crumble;
			// One-based in the name, as a player would count them.
			const char name[] = {'C', 'r', 'u', 'm', 'b', 'l', 'e', ' ', static_cast<char>('1' + index), '\0'};
			if (const cOutcome outcome = crumble.stateMachine.Initialize(m_crumbleDefinition, name); !outcome)
			{
				return outcome;
			}
			BindCrumbleCallbacks(crumble);
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateMover()
	{
		m_mover.game = this;
		m_mover.leftEnd = MoverLeftEnd;
		m_mover.rightEnd = MoverRightEnd;
		if (const cOutcome outcome = PlaceWithCollider(
				m_mover, MoverLeftEnd, m_moverMesh, GetEffect(eTint::MoverWaiting), "data/colliders/mover.bincollider");
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = m_mover.stateMachine.Initialize(m_moverDefinition, "Mover"); !outcome)
		{
			return outcome;
		}
		BindMoverCallbacks();
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateGate()
	{
		m_gate.game = this;
		m_gate.closedPosition = GateClosedPosition;
		if (const cOutcome outcome = PlaceWithCollider(m_gate, GateClosedPosition, m_gateMesh,
				GetEffect(eTint::GateClosed), "data/colliders/gate.bincollider");
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = m_gate.stateMachine.Initialize(m_gateDefinition, "Gate"); !outcome)
		{
			return outcome;
		}
		BindGateCallbacks();
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateCheckpoints()
	{
		for (size_t index = 0; index < std::size(m_checkpoints); ++index)
		{
			sCheckpoint& checkpoint = m_checkpoints[index];
			checkpoint.index = static_cast<uint32_t>(index);
			if (const cOutcome outcome = PlaceWithCollider(checkpoint, CheckpointPositions[index], m_checkpointMesh,
					GetEffect(eTint::CheckpointInactive), "data/colliders/checkpoint.bincollider");
				!outcome)
			{
				return outcome;
			}
			checkpoint.collider->userData = &checkpoint;
		}
		return Outcomes::Success;
	}
}
