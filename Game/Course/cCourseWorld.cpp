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

		// The name is a view into the course's block with no terminating NUL, so it is copied into
		// a string before it becomes part of a path.
		std::string MeshPath(const std::string_view i_name)
		{
			return "data/meshes/" + std::string(i_name) + ".meshbin";
		}

		std::string ColliderPath(const std::string_view i_name)
		{
			return "data/colliders/" + std::string(i_name) + ".bincollider";
		}

		// Roof leaves the switch for the return below, which also catches a value outside the
		// enum, so there is a tint for whatever comes in.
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
			// The first of three movers is "Mover 1"; a mover without others is just "Mover".
			return i_count == 1 ? std::string(i_kind) : std::string(i_kind) + " " + std::to_string(i_index + 1);
		}

		// The entity holds the only reference: the record owns its mesh alone.
		void HandOver(cEntity& io_entity, cMesh* io_mesh)
		{
			// The entity has to take its reference before the loader's is dropped, or the count
			// could reach zero and the mesh be gone before the entity holds it.
			io_entity.SetMesh(io_mesh);
			io_mesh->DecrementReferenceCount();
		}

		// Setting null makes the entity let go of what it shows; the entity itself stays where it
		// is in its vector.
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

		template <typename tRecords> void ReleaseEntities(tRecords& io_records)
		{
			for (auto& record : io_records)
			{
				ReleaseResources(record.entity);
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
		// Kept because the embedded meshes and colliders are named after their course file when
		// they are loaded later.
		m_name = i_name;
		const std::string path = "data/courses/" + i_name + ".coursebin";
		// Asked first so that a mistyped course name gets a line of its own and FileNotFound,
		// rather than a general read error.
		if (!Os::DoesPathExist(path.c_str()))
		{
			Log::WriteError("There is no course \"%s\": the file %s doesn't exist", i_name.c_str(), path.c_str());
			return Outcomes::FileNotFound;
		}
		return CourseFile::Load(path.c_str(), m_course);
	}

	// Uses m_host for the effect, so it can only run once MakeMeshes has set it.
	cOutcome cCourseWorld::LoadNamedMesh(cEntity& io_entity, const std::string_view i_name, const eTint i_tint)
	{
		cMesh* mesh = nullptr;
		if (const cOutcome outcome = cMesh::Load(MeshPath(i_name).c_str(), mesh); !outcome)
		{
			return outcome;
		}
		HandOver(io_entity, mesh);
		io_entity.SetEffect(m_host->GetTintEffect(i_tint));
		return Outcomes::Success;
	}

	// The two halves must run in this order: MakeBodies fills in records that MakeMeshes has sized
	// and placed, and hands out the shared meshes it has loaded. A failure returns at once and
	// leaves what was already made for Release to drop.
	cOutcome cCourseWorld::Create(const sObjectKinds& i_kinds, const iWorldHost& i_host, Math::sVec3& io_player)
	{
		if (const cOutcome outcome = MakeMeshes(i_host); !outcome)
		{
			return outcome;
		}
		return MakeBodies(i_kinds, io_player);
	}

	cOutcome cCourseWorld::MakeMeshes(const iWorldHost& i_host)
	{
		// Only the address is kept, and MakeBodies uses it again, so the host has to outlive the
		// making of the bodies.
		m_host = &i_host;
		// Has to come before the loops, which index straight into the vectors it sizes.
		Size();
		for (size_t index = 0; index < m_course.pieces.size(); ++index)
		{
			if (const cOutcome outcome = MakePieceMesh(m_course.pieces[index], index, m_pieces[index]); !outcome)
			{
				return outcome;
			}
		}
		// Placed here rather than with its collider, so that MakeBodies finds the entity already
		// in position.
		m_goal.entity.position = ToVec3(m_course.header->goal);
		if (const cOutcome outcome = LoadNamedMesh(m_goal.entity, "goal", eTint::Goal); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = LoadSharedMeshes(); !outcome)
		{
			return outcome;
		}
		return CreateDecorations();
	}

	// The pieces' and the goal's entities got their positions in MakeMeshes, so only their
	// colliders are missing. Kill zones, crumbles, movers, gates and checkpoints are placed here
	// as well.
	cOutcome cCourseWorld::MakeBodies(const sObjectKinds& i_kinds, Math::sVec3& io_player)
	{
		for (size_t index = 0; index < m_course.pieces.size(); ++index)
		{
			if (const cOutcome outcome = MakePieceCollider(m_course.pieces[index], index, m_pieces[index]); !outcome)
			{
				return outcome;
			}
		}
		if (const cOutcome outcome = cCollider::Load(ColliderPath("goal").c_str(), m_goal.entity, m_goal.collider);
			!outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateKillzones(); !outcome)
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
		// A checkpoint can be neither copied nor moved, which rules out resize. The vector is
		// built at its full size and then moved in whole, which keeps the address of each record.
		m_checkpoints = std::vector<cCheckpoint>(m_course.checkpoints.size());
		m_start = ToVec3(m_course.header->start);
	}

	// Loads a collider from the course's block instead of a file of its own. The name isn't opened
	// as a path; it tells the loader what the bytes are, such as "data/courses/NAME.coursebin:
	// kill zone 1".
	cOutcome cCourseWorld::LoadEmbeddedCollider(const CourseFormat::sSlice& i_bytes, const std::string& i_what,
		sMotionState& io_owner, cCollider*& o_collider) const
	{
		const std::string name = "data/courses/" + m_name + ".coursebin: " + i_what;
		const std::span<const uint8_t> bytes = m_course.Bytes(i_bytes);
		return cCollider::Load(bytes.data(), bytes.size(), name.c_str(), io_owner, o_collider);
	}

	// Gives a piece its place, mesh and effect in one of two ways: a named piece loads a built
	// mesh file, the others load the bytes embedded in the course's block.
	cOutcome cCourseWorld::MakePieceMesh(
		const Format::sPieceRecord& i_piece, const size_t i_index, sLevelPiece& o_piece)
	{
		o_piece.entity.position = ToVec3(i_piece.at);
		if (i_piece.isNamed != 0)
		{
			return LoadNamedMesh(o_piece.entity, m_course.Text(i_piece.mesh), ToTint(i_piece.tint));
		}
		const std::string name = "data/courses/" + m_name + ".coursebin: piece " + std::to_string(i_index + 1);
		const std::span<const uint8_t> meshBytes = m_course.Bytes(i_piece.mesh);
		cMesh* mesh = nullptr;
		if (const cOutcome outcome = cMesh::Load(meshBytes.data(), meshBytes.size(), name.c_str(), mesh); !outcome)
		{
			return outcome;
		}
		HandOver(o_piece.entity, mesh);
		o_piece.entity.SetEffect(m_host->GetTintEffect(ToTint(i_piece.tint)));
		return Outcomes::Success;
	}

	// Makes the same choice by isNamed as MakePieceMesh, which must have placed the entity before
	// its collider is made to follow it.
	cOutcome cCourseWorld::MakePieceCollider(
		const Format::sPieceRecord& i_piece, const size_t i_index, sLevelPiece& io_piece)
	{
		if (i_piece.isNamed != 0)
		{
			return cCollider::Load(
				ColliderPath(m_course.Text(i_piece.collider)).c_str(), io_piece.entity, io_piece.collider);
		}
		return LoadEmbeddedCollider(
			i_piece.collider, "piece " + std::to_string(i_index + 1), io_piece.entity, io_piece.collider);
	}

	// Kill zones get a place and a collider but no mesh or effect, which is why Submit and
	// ReleaseMeshes pass them over.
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
		// Each entry holds a reference to the member pointer, so loading through the table fills
		// the members themselves. The world keeps these references until ReleaseMeshes, apart from
		// those the entities take.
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
			// Looks for an earlier decoration with the same mesh name. For "tree", "bush", "tree"
			// the third stops at 0 and shares that mesh, while the second gets as far as its own
			// index and loads one.
			size_t earlier = 0;
			while (earlier < index && m_course.Text(m_course.decorations[earlier].mesh) != name)
			{
				++earlier;
			}
			if (earlier < index)
			{
				// The earlier mesh is there, since a failed load would have ended the loop.
				// HandOver isn't used because nothing was loaded, so there is no loader's
				// reference to drop.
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

	// Shows the mesh that LoadSharedMeshes loaded, so that has to have succeeded first; the same
	// goes for the movers, gates and checkpoints.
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

	// Each gate is handed the same io_player, and its trigger is made right after it, so a failure
	// leaves no later gate begun.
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
		// A gate that cycles on its own has no trigger; leaving here is a success, not an error.
		if (i_record.trigger.size == 0)
		{
			return Outcomes::Success;
		}
		// The trigger has a place of its own, apart from the gate's entity.
		io_gate.trigger.position = ToVec3(i_record.triggerAt);
		if (const cOutcome outcome = LoadEmbeddedCollider(i_record.trigger,
				"gate " + std::to_string(i_index + 1) + "'s trigger", io_gate.trigger, io_gate.triggerCollider);
			!outcome)
		{
			return outcome;
		}
		// TouchTrigger compares this address with those of the gates, so it must point at the gate
		// and not at its trigger.
		io_gate.triggerCollider->userData = &io_gate;
		return Outcomes::Success;
	}

	// A marker's index is its position in the file's table, 0 being the start's. The cast loses
	// nothing, as CourseFile allows at most 16 checkpoints.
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

	// Only the kinds with a state machine are stepped; pieces, decorations, checkpoints and the
	// goal have nothing to advance here.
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

	// Puts back the same three kinds that Step advances. The checkpoints aren't touched, so their
	// isReached flags and effects are left to the caller.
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

	// Kill zones and gate triggers are left out, as they have colliders but nothing to show.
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

	// Goes backwards through what Create did: the colliders and state machines first, then the
	// meshes and effects.
	void cCourseWorld::Release()
	{
		ReleaseBodies();
		ReleaseMeshes();
	}

	void cCourseWorld::ReleaseBodies()
	{
		// Pieces, kill zones and the goal share one plain record type with just a collider to drop
		// here, while the other kinds bring a Release of their own.
		const auto releasePiece = [](sLevelPiece& io_piece)
		{
			brenvik::Release(io_piece.collider);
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
	}

	// Drops the meshes and effects but keeps the vectors, so the records stay at their addresses
	// until Size replaces them.
	void cCourseWorld::ReleaseMeshes()
	{
		ReleaseEntities(m_pieces);
		ReleaseEntities(m_crumbles);
		ReleaseEntities(m_movers);
		ReleaseEntities(m_gates);
		ReleaseEntities(m_checkpoints);
		ReleaseResources(m_goal.entity);
		for (cEntity& decoration : m_decorations)
		{
			ReleaseResources(decoration);
		}
		// These are the world's own references from LoadSharedMeshes; the entities gave up theirs
		// just above.
		brenvik::Release(m_crumbleMesh, m_moverMesh, m_gateMesh, m_checkpointMesh);
	}

	void cCourseWorld::Land(const void* const i_userData)
	{
		// Only the crumbling platforms carry a record on a world-layer collider; the record is looked for among
		// them rather than trusted.
		for (cCrumble& crumble : m_crumbles)
		{
			// The pointer is only compared, never followed, so null or the address of some other
			// kind of object simply matches nothing.
			if (i_userData == &crumble)
			{
				crumble.Land();
			}
		}
	}

	// Finds the gate by the address that CreateGateTrigger stored in the trigger's collider; an
	// unknown pointer does nothing.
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

	// Returns null when the pointer belongs to no checkpoint, so the caller has to test the result
	// before using it.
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
