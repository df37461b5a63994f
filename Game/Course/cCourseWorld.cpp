// The course's world: its pieces, goal, kill zones, decorations and moving objects, made from the
// course file data/courses/<name>.coursebin.
#include "cCourseWorld.h"

#include "CourseFile.h"
#include "CourseObject.h"

#include <iWorldHost.h>

#include <Collision/cCollider.h>
#include <Graphics/cMesh.h>
#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/Release.h>

#include <string>

namespace brenvik
{
	namespace
	{
		namespace Format = CourseFormat;
		using CourseObject::ToVec3;

		std::string MeshPath(const std::string_view i_name)
		{
			return "data/meshes/" + std::string(i_name) + ".meshbin";
		}

		std::string ColliderPath(const std::string_view i_name)
		{
			return "data/colliders/" + std::string(i_name) + ".bincollider";
		}

		eTint ToTint(const Format::eTint i_tint)
		{
			switch (i_tint)
			{
			case Format::eTint::Wall: return eTint::Wall;
			case Format::eTint::Brick: return eTint::Brick;
			case Format::eTint::Metal: return eTint::Metal;
			case Format::eTint::Roof: break;
			}
			return eTint::Roof;
		}

		// One-based, as a player would count them; the only one of its kind keeps the bare name.
		std::string InstanceName(const char* i_kind, const size_t i_index, const size_t i_count)
		{
			return i_count == 1 ? std::string(i_kind) : std::string(i_kind) + " " + std::to_string(i_index + 1);
		}

		// The entity holds the only reference: the record owns its mesh alone.
		void HandOver(cEntity& io_entity, cMesh* io_mesh)
		{
			io_entity.SetMesh(io_mesh);
			io_mesh->DecrementReferenceCount();
		}

		void ReleaseResources(cEntity& io_entity)
		{
			io_entity.SetMesh(nullptr);
			io_entity.SetEffect(nullptr);
		}

		template <typename tRecords> void ReleaseAll(tRecords& io_records)
		{
			for (auto& record : io_records)
			{
				record.Release();
			}
		}

		template <typename tRecords> void SubmitAll(const tRecords& i_records, const float i_seconds)
		{
			for (const auto& record : i_records)
			{
				record.entity.Submit(i_seconds);
			}
		}
	}

	cOutcome cCourseWorld::Load(const std::string& i_name)
	{
		m_name = i_name;
		const std::string path = "data/courses/" + i_name + ".coursebin";
		if (!Os::DoesPathExist(path.c_str()))
		{
			Log::WriteError("There is no course \"%s\": the file %s doesn't exist", i_name.c_str(), path.c_str());
			return Outcomes::FileNotFound;
		}
		return CourseFile::Load(path.c_str(), m_course);
	}

	template <typename tRecord>
	cOutcome cCourseWorld::LoadPiece(tRecord& io_record, const char* const i_meshName, const char* const i_colliderName,
		const Math::sVec3& i_position, const eTint i_tint)
	{
		io_record.entity.position = i_position;
		if (i_meshName != nullptr)
		{
			cMesh* mesh = nullptr;
			if (const cOutcome outcome = cMesh::Load(MeshPath(i_meshName).c_str(), mesh); !outcome)
			{
				return outcome;
			}
			HandOver(io_record.entity, mesh);
			io_record.entity.SetEffect(m_host->GetTintEffect(i_tint));
		}
		return cCollider::Load(ColliderPath(i_colliderName).c_str(), io_record.entity, io_record.collider);
	}

	cOutcome cCourseWorld::Create(const sObjectKinds& i_kinds, const iWorldHost& i_host, Math::sVec3& io_player)
	{
		m_host = &i_host;
		Size();
		for (size_t index = 0; index < m_course.pieces.size(); ++index)
		{
			if (const cOutcome outcome = CreatePiece(m_course.pieces[index], index, m_pieces[index]); !outcome)
			{
				return outcome;
			}
		}
		const Math::sVec3 goal = ToVec3(m_course.header->goal);
		if (const cOutcome outcome = LoadPiece(m_goal, "goal", "goal", goal, eTint::Goal); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateKillzones(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadSharedMeshes(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateDecorations(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateCrumbles(i_kinds.crumble); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateMovers(i_kinds.mover); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateGates(i_kinds.gate, io_player); !outcome)
		{
			return outcome;
		}
		return CreateCheckpoints();
	}

	void cCourseWorld::Size()
	{
		// Made once for the course: a record's place never changes, as its collider's userData points at it.
		m_pieces = std::vector<sLevelPiece>(m_course.pieces.size());
		m_killzones = std::vector<sLevelPiece>(m_course.killzones.size());
		m_decorations = std::vector<cEntity>(m_course.decorations.size());
		m_crumbles = std::vector<cCrumble>(m_course.crumbles.size());
		m_movers = std::vector<cMover>(m_course.movers.size());
		m_gates = std::vector<cGate>(m_course.gates.size());
		m_checkpoints = std::vector<cCheckpoint>(m_course.checkpoints.size());
		m_start = ToVec3(m_course.header->start);
	}

	cOutcome cCourseWorld::LoadEmbeddedCollider(const CourseFormat::sSlice& i_bytes, const std::string& i_what,
		sMotionState& io_owner, cCollider*& o_collider) const
	{
		const std::string name = "data/courses/" + m_name + ".coursebin: " + i_what;
		const std::span<const uint8_t> bytes = m_course.Bytes(i_bytes);
		return cCollider::Load(bytes.data(), bytes.size(), name.c_str(), io_owner, o_collider);
	}

	cOutcome cCourseWorld::CreatePiece(const Format::sPieceRecord& i_piece, const size_t i_index, sLevelPiece& o_piece)
	{
		if (i_piece.isNamed != 0)
		{
			return LoadPiece(o_piece, std::string(m_course.Text(i_piece.mesh)).c_str(),
				std::string(m_course.Text(i_piece.collider)).c_str(), ToVec3(i_piece.at), ToTint(i_piece.tint));
		}
		const std::string name = "data/courses/" + m_name + ".coursebin: piece " + std::to_string(i_index + 1);
		o_piece.entity.position = ToVec3(i_piece.at);
		const std::span<const uint8_t> meshBytes = m_course.Bytes(i_piece.mesh);
		cMesh* mesh = nullptr;
		if (const cOutcome outcome = cMesh::Load(meshBytes.data(), meshBytes.size(), name.c_str(), mesh); !outcome)
		{
			return outcome;
		}
		HandOver(o_piece.entity, mesh);
		o_piece.entity.SetEffect(m_host->GetTintEffect(ToTint(i_piece.tint)));
		return LoadEmbeddedCollider(
			i_piece.collider, "piece " + std::to_string(i_index + 1), o_piece.entity, o_piece.collider);
	}

	cOutcome cCourseWorld::CreateKillzones()
	{
		for (size_t index = 0; index < m_killzones.size(); ++index)
		{
			const Format::sKillzoneRecord& record = m_course.killzones[index];
			sLevelPiece& killzone = m_killzones[index];
			killzone.entity.position = ToVec3(record.at);
			if (const cOutcome outcome = LoadEmbeddedCollider(
					record.collider, "kill zone " + std::to_string(index + 1), killzone.entity, killzone.collider);
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::LoadSharedMeshes()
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
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateDecorations()
	{
		for (size_t index = 0; index < m_decorations.size(); ++index)
		{
			const Format::sDecorationRecord& record = m_course.decorations[index];
			cEntity& decoration = m_decorations[index];
			decoration.position = ToVec3(record.at);
			decoration.SetEffect(m_host->GetTintEffect(ToTint(record.tint)));
			// Decorations of one mesh share it.
			const std::string_view name = m_course.Text(record.mesh);
			size_t earlier = 0;
			while (earlier < index && m_course.Text(m_course.decorations[earlier].mesh) != name)
			{
				++earlier;
			}
			if (earlier < index)
			{
				decoration.SetMesh(m_decorations[earlier].mesh);
				continue;
			}
			cMesh* mesh = nullptr;
			if (const cOutcome outcome = cMesh::Load(MeshPath(name).c_str(), mesh); !outcome)
			{
				return outcome;
			}
			HandOver(decoration, mesh);
		}
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateCrumbles(const cCrumble::sKind& i_kind)
	{
		for (size_t index = 0; index < m_crumbles.size(); ++index)
		{
			// Numbered even when alone, as a player counts the platforms of a chain.
			if (const cOutcome outcome = m_crumbles[index].Create(i_kind, ToVec3(m_course.crumbles[index].home),
					m_crumbleMesh, *m_host, "Crumble " + std::to_string(index + 1));
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateMovers(const cMover::sKind& i_kind)
	{
		for (size_t index = 0; index < m_movers.size(); ++index)
		{
			if (const cOutcome outcome = m_movers[index].Create(i_kind, m_course.movers[index], m_moverMesh, *m_host,
					InstanceName("Mover", index, m_movers.size()));
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateGates(const cGate::sKind& i_kind, Math::sVec3& io_player)
	{
		for (size_t index = 0; index < m_gates.size(); ++index)
		{
			const Format::sGateRecord& record = m_course.gates[index];
			cGate& gate = m_gates[index];
			if (const cOutcome outcome = gate.Create(
					i_kind, record, m_gateMesh, *m_host, InstanceName("Gate", index, m_gates.size()), io_player);
				!outcome)
			{
				return outcome;
			}
			if (const cOutcome outcome = CreateGateTrigger(record, index, gate); !outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateGateTrigger(const Format::sGateRecord& i_record, const size_t i_index, cGate& io_gate)
	{
		if (i_record.trigger.size == 0)
		{
			return Outcomes::Success;
		}
		io_gate.trigger.position = ToVec3(i_record.triggerAt);
		if (const cOutcome outcome = LoadEmbeddedCollider(i_record.trigger,
				"gate " + std::to_string(i_index + 1) + "'s trigger", io_gate.trigger, io_gate.triggerCollider);
			!outcome)
		{
			return outcome;
		}
		io_gate.triggerCollider->userData = &io_gate;
		return Outcomes::Success;
	}

	cOutcome cCourseWorld::CreateCheckpoints()
	{
		for (size_t index = 0; index < m_checkpoints.size(); ++index)
		{
			if (const cOutcome outcome =
					m_checkpoints[index].Create(static_cast<uint32_t>(index), ToVec3(m_course.checkpoints[index].at),
						m_checkpointMesh, m_host->GetTintEffect(eTint::CheckpointInactive));
				!outcome)
			{
				return outcome;
			}
		}
		return Outcomes::Success;
	}

	void cCourseWorld::Step(const float i_secondCount)
	{
		for (cCrumble& crumble : m_crumbles)
		{
			crumble.Step(i_secondCount);
		}
		for (cMover& mover : m_movers)
		{
			mover.Step(i_secondCount);
		}
		for (cGate& gate : m_gates)
		{
			gate.Step(i_secondCount);
		}
	}

	void cCourseWorld::Reset()
	{
		for (cCrumble& crumble : m_crumbles)
		{
			crumble.Reset();
		}
		for (cMover& mover : m_movers)
		{
			mover.Reset();
		}
		for (cGate& gate : m_gates)
		{
			gate.Reset();
		}
	}

	void cCourseWorld::Submit(const float i_secondsSinceLastStep) const
	{
		SubmitAll(m_pieces, i_secondsSinceLastStep);
		for (const cEntity& decoration : m_decorations)
		{
			decoration.Submit(i_secondsSinceLastStep);
		}
		SubmitAll(m_crumbles, i_secondsSinceLastStep);
		SubmitAll(m_movers, i_secondsSinceLastStep);
		SubmitAll(m_gates, i_secondsSinceLastStep);
		SubmitAll(m_checkpoints, i_secondsSinceLastStep);
		m_goal.entity.Submit(i_secondsSinceLastStep);
	}

	void cCourseWorld::Release()
	{
		const auto releasePiece = [](sLevelPiece& io_piece)
		{
			brenvik::Release(io_piece.collider);
			ReleaseResources(io_piece.entity);
		};
		for (sLevelPiece& piece : m_pieces)
		{
			releasePiece(piece);
		}
		ReleaseAll(m_crumbles);
		ReleaseAll(m_movers);
		ReleaseAll(m_gates);
		ReleaseAll(m_checkpoints);
		releasePiece(m_goal);
		for (sLevelPiece& killzone : m_killzones)
		{
			releasePiece(killzone);
		}
		for (cEntity& decoration : m_decorations)
		{
			ReleaseResources(decoration);
		}
		brenvik::Release(m_crumbleMesh, m_moverMesh, m_gateMesh, m_checkpointMesh);
	}

	void cCourseWorld::Land(const void* const i_userData)
	{
		// Only the crumbling platforms carry a record on a world-layer collider; the record is looked for among
		// them rather than trusted.
		for (cCrumble& crumble : m_crumbles)
		{
			if (i_userData == &crumble)
			{
				crumble.Land();
			}
		}
	}

	void cCourseWorld::TouchTrigger(const void* const i_userData)
	{
		for (cGate& gate : m_gates)
		{
			if (i_userData == &gate)
			{
				gate.Touch();
			}
		}
	}

	cCheckpoint* cCourseWorld::FindCheckpoint(const void* const i_userData)
	{
		// Looked for among the checkpoints rather than trusted, as for the crumbles.
		for (cCheckpoint& checkpoint : m_checkpoints)
		{
			if (i_userData == &checkpoint)
			{
				return &checkpoint;
			}
		}
		return nullptr;
	}
}
