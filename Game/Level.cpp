// The course: its pieces, goal, kill zones, decorations and moving objects, made from the course
// file data/courses/<name>.coursebin.
#include "cParvelle.h"

#include "Course/CourseFile.h"

#include <Collision/cCollider.h>
#include <Graphics/cMesh.h>
#include <Platform/Log.h>
#include <Platform/Os.h>

#include <string>

namespace brenvik
{
	namespace
	{
		namespace Format = CourseFormat;

		Math::sVec3 ToVec3(const Format::sPlace& i_place)
		{
			return {i_place.x, i_place.y, i_place.z};
		}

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
			// Roof leaves the switch and shares the last return, so a value outside the four named
			// tints also comes out as Roof instead of running off the function's end.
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
			// Index 1 of 3 gates gives "Gate 2", while index 0 of 1 gives plain "Gate".
			return i_count == 1 ? std::string(i_kind) : std::string(i_kind) + " " + std::to_string(i_index + 1);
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

		// PlaceWithCollider, then the object's machine started under i_name.
		template <typename tRecord>
		cOutcome StartObject(tRecord& io_record, const Math::sVec3& i_position, cMesh* i_mesh, cEffect* i_effect,
			const char* i_colliderPath, cStateMachineDefinition* i_definition, const std::string& i_name)
		{
			// A failed collider load returns here, before the machine is initialised, so callers
			// may use the collider and the machine only after success.
			if (const cOutcome outcome = PlaceWithCollider(io_record, i_position, i_mesh, i_effect, i_colliderPath);
				!outcome)
			{
				return outcome;
			}
			return io_record.stateMachine.Initialize(i_definition, i_name.c_str());
		}

		// The entity holds the only reference: the record owns its mesh alone.
		void HandOver(cEntity& io_entity, cMesh* io_mesh)
		{
			// The entity must take its reference before the loader's is dropped; the other way
			// round the count could reach zero while the mesh is still needed.
			io_entity.SetMesh(io_mesh);
			io_mesh->DecrementReferenceCount();
		}
	}

	// Fills m_course, which CreateLevel and its helpers read, so it has to succeed first. The path
	// is checked up front so that a mistyped course name gets a message naming the course.
	cOutcome cParvelle::LoadCourse()
	{
		const std::string path = "data/courses/" + m_courseName + ".coursebin";
		if (!Os::DoesPathExist(path.c_str()))
		{
			Log::WriteError("There is no course \"%s\": the file %s doesn't exist", m_courseName.c_str(), path.c_str());
			return Outcomes::FileNotFound;
		}
		return CourseFile::Load(path.c_str(), m_course);
	}

	// Makes a piece from separately built mesh and collider files. A null i_meshName gives a piece
	// with a collider but no mesh or effect, and i_tint is then unused; i_colliderName has no such
	// option and must not be null.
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
			HandOver(io_record.entity, mesh);
			io_record.entity.SetEffect(GetEffect(i_tint));
		}
		return cCollider::Load(ColliderPath(i_colliderName).c_str(), io_record.entity, io_record.collider);
	}

	// Builds the whole level from m_course and stops at the first failure, leaving what was
	// already made in the records. SizeLevel comes first because the other steps fill records by
	// index. LoadSharedMeshes must precede the crumbles, movers, gates and checkpoints, which hand
	// its meshes to their entities. The state machine definitions must be set before the call too.
	cOutcome cParvelle::CreateLevel()
	{
		SizeLevel();
		for (size_t index = 0; index < m_course.pieces.size(); ++index)
		{
			if (const cOutcome outcome = CreatePiece(m_course.pieces[index], index, m_pieces[index]); !outcome)
			{
				return outcome;
			}
		}
		const Math::sVec3 goal = ToVec3(m_course.header->goal);
		if (const cOutcome outcome = LoadLevelPiece(m_goal, "goal", "goal", goal, eTint::Goal); !outcome)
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
		if (const cOutcome outcome = CreateCrumbles(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateMovers(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = CreateGates(); !outcome)
		{
			return outcome;
		}
		return CreateCheckpoints();
	}

	void cParvelle::SizeLevel()
	{
		// Made once for the course: a record's place never changes, as its collider's userData points at it.
		m_pieces = std::vector<sLevelPiece>(m_course.pieces.size());
		// Each vector gets exactly its table's length, so one index names both a file record and
		// its object. Moving in a vector built at full size also asks nothing of the record types'
		// copy or move constructors, which a resize would.
		m_killzones = std::vector<sLevelPiece>(m_course.killzones.size());
		m_decorations = std::vector<cEntity>(m_course.decorations.size());
		m_crumbles = std::vector<sCrumble>(m_course.crumbles.size());
		m_movers = std::vector<sMover>(m_course.movers.size());
		m_gates = std::vector<sGate>(m_course.gates.size());
		m_checkpoints = std::vector<sCheckpoint>(m_course.checkpoints.size());
		m_startPosition = ToVec3(m_course.header->start);
	}

	// Loads a collider from bytes inside the course file. i_bytes must be a slice of m_course; the
	// composed name, such as "data/courses/<course>.coursebin: kill zone 2", only labels the data
	// and is not opened as a path.
	cOutcome cParvelle::LoadEmbeddedCollider(const CourseFormat::sSlice& i_bytes, const std::string& i_what,
		sMotionState& io_owner, cCollider*& o_collider) const
	{
		const std::string name = "data/courses/" + m_courseName + ".coursebin: " + i_what;
		const std::span<const uint8_t> bytes = m_course.Bytes(i_bytes);
		return cCollider::Load(bytes.data(), bytes.size(), name.c_str(), io_owner, o_collider);
	}

	cOutcome cParvelle::CreatePiece(const Format::sPieceRecord& i_piece, const size_t i_index, sLevelPiece& o_piece)
	{
		// The mesh and collider slices have two meanings: with isNamed set they hold the names of
		// shared files, otherwise the built files' own bytes. The flag must be tested before
		// either slice is read.
		if (i_piece.isNamed != 0)
		{
			// Text returns a view with no terminating zero, so each name is copied into a string;
			// those temporaries last until the call returns.
			return LoadLevelPiece(o_piece, std::string(m_course.Text(i_piece.mesh)).c_str(),
				std::string(m_course.Text(i_piece.collider)).c_str(), ToVec3(i_piece.at), ToTint(i_piece.tint));
		}
		const std::string name = "data/courses/" + m_courseName + ".coursebin: piece " + std::to_string(i_index + 1);
		o_piece.entity.position = ToVec3(i_piece.at);
		const std::span<const uint8_t> meshBytes = m_course.Bytes(i_piece.mesh);
		cMesh* mesh = nullptr;
		if (const cOutcome outcome = cMesh::Load(meshBytes.data(), meshBytes.size(), name.c_str(), mesh); !outcome)
		{
			return outcome;
		}
		HandOver(o_piece.entity, mesh);
		o_piece.entity.SetEffect(GetEffect(ToTint(i_piece.tint)));
		return LoadEmbeddedCollider(
			i_piece.collider, "piece " + std::to_string(i_index + 1), o_piece.entity, o_piece.collider);
	}

	// Kill zones get a position and a collider but neither mesh nor effect.
	cOutcome cParvelle::CreateKillzones()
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

	cOutcome cParvelle::LoadSharedMeshes()
	{
		const struct
		{
			const char* name;
			// A reference, so the load in the loop writes straight into the game's member. There
			// is no HandOver here: the members keep the loader's reference beside those the
			// entities take.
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

	cOutcome cParvelle::CreateDecorations()
	{
		for (size_t index = 0; index < m_decorations.size(); ++index)
		{
			const Format::sDecorationRecord& record = m_course.decorations[index];
			cEntity& decoration = m_decorations[index];
			decoration.position = ToVec3(record.at);
			decoration.SetEffect(GetEffect(ToTint(record.tint)));
			// Decorations of one mesh share it.
			const std::string_view name = m_course.Text(record.mesh);
			// Finds the first decoration with the same mesh name. For meshes A, B, A: index 1 runs
			// up to itself and loads B, while index 2 stops at 0 and reuses A.
			size_t earlier = 0;
			while (earlier < index && m_course.Text(m_course.decorations[earlier].mesh) != name)
			{
				++earlier;
			}
			if (earlier < index)
			{
				// The earlier decoration already has its mesh, since the loop runs in order and
				// returns on a failed load. No loader's reference exists here, so HandOver would
				// drop one too many.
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

	cOutcome cParvelle::CreateCrumbles()
	{
		for (size_t index = 0; index < m_crumbles.size(); ++index)
		{
			sCrumble& crumble = m_crumbles[index];
			// The state callbacks are static and receive only the record, so this pointer is their
			// way back to the game's effects and sounds.
			crumble.game = this;
			crumble.homePosition = ToVec3(m_course.crumbles[index].home);
			// Numbered even when alone, as a player counts the platforms of a chain.
			if (const cOutcome outcome = StartObject(crumble, crumble.homePosition, m_crumbleMesh,
					GetEffect(eTint::CrumbleSolid), "data/colliders/crumble.bincollider", m_crumbleDefinition,
					"Crumble " + std::to_string(index + 1));
				!outcome)
			{
				return outcome;
			}
			// Set only after StartObject succeeds, as the collider is null until it is loaded.
			crumble.collider->userData = &crumble;
			BindCrumbleCallbacks(crumble);
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateMovers()
	{
		for (size_t index = 0; index < m_movers.size(); ++index)
		{
			const Format::sMoverRecord& record = m_course.movers[index];
			sMover& mover = m_movers[index];
			mover.game = this;
			// A mover starts at the record's "from" end, which is its left end here whatever the
			// coordinates say.
			mover.leftEnd = ToVec3(record.from);
			mover.rightEnd = ToVec3(record.to);
			mover.speed = record.speed;
			mover.wait = record.wait;
			mover.delay = record.delay;
			if (const cOutcome outcome = StartObject(mover, mover.leftEnd, m_moverMesh, GetEffect(eTint::MoverWaiting),
					"data/colliders/mover.bincollider", m_moverDefinition,
					InstanceName("Mover", index, m_movers.size()));
				!outcome)
			{
				return outcome;
			}
			BindMoverCallbacks(mover);
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateGates()
	{
		for (size_t index = 0; index < m_gates.size(); ++index)
		{
			const Format::sGateRecord& record = m_course.gates[index];
			sGate& gate = m_gates[index];
			gate.game = this;
			gate.closedPosition = ToVec3(record.closed);
			gate.rise = record.rise;
			// StepGate compares these times with the time in state. Without a trigger, delay
			// lengthens only the first closed wait: shut 2 and delay 1 open the gate after 3, and
			// later waits last 2. With a trigger a touch ends the closed wait instead, and only
			// open still counts.
			gate.shut = record.shut;
			gate.open = record.open;
			gate.delay = record.delay;
			if (const cOutcome outcome = StartObject(gate, gate.closedPosition, m_gateMesh,
					GetEffect(eTint::GateClosed), "data/colliders/gate.bincollider", m_gateDefinition,
					InstanceName("Gate", index, m_gates.size()));
				!outcome)
			{
				return outcome;
			}
			if (const cOutcome outcome = CreateGateTrigger(record, index, gate); !outcome)
			{
				return outcome;
			}
			BindGateCallbacks(gate);
		}
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateGateTrigger(const Format::sGateRecord& i_record, const size_t i_index, sGate& io_gate)
	{
		// An empty slice means the gate has no trigger. triggerCollider then stays null, which is
		// how StepGate knows to run the gate by time.
		if (i_record.trigger.size == 0)
		{
			return Outcomes::Success;
		}
		// The trigger has a motion state of its own, so its collider stays put while the gate's
		// entity rises and sinks.
		io_gate.trigger.position = ToVec3(i_record.triggerAt);
		if (const cOutcome outcome = LoadEmbeddedCollider(i_record.trigger,
				"gate " + std::to_string(i_index + 1) + "'s trigger", io_gate.trigger, io_gate.triggerCollider);
			!outcome)
		{
			return outcome;
		}
		// Points at the gate, not at the trigger's motion state, so the gate can be reached from
		// the collider. The address holds because m_gates is not resized after SizeLevel.
		io_gate.triggerCollider->userData = &io_gate;
		return Outcomes::Success;
	}

	cOutcome cParvelle::CreateCheckpoints()
	{
		for (size_t index = 0; index < m_checkpoints.size(); ++index)
		{
			sCheckpoint& checkpoint = m_checkpoints[index];
			// Zero-based, in the course file's order. Checkpoints have no state machine, so
			// PlaceWithCollider is enough for them.
			checkpoint.index = static_cast<uint32_t>(index);
			if (const cOutcome outcome = PlaceWithCollider(checkpoint, ToVec3(m_course.checkpoints[index].at),
					m_checkpointMesh, GetEffect(eTint::CheckpointInactive), "data/colliders/checkpoint.bincollider");
				!outcome)
			{
				return outcome;
			}
			checkpoint.collider->userData = &checkpoint;
		}
		return Outcomes::Success;
	}
}
