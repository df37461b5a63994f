// cCourseWorld: the world of one course, built from its file data/courses/<name>.coursebin: the
// pieces, kill zones, goal and decorations, the crumbles, movers, gates and checkpoints, and the
// meshes its objects share. Every array is sized from the course once, when it is made, and never
// again: colliders' userData and state machines' callbacks point at its records, so nothing is
// allocated per step. It does not know the player or the run: the game tells it of touches and
// landings, and a step only advances its moving objects. Load, MakeMeshes and ReleaseMeshes on the
// main thread (which owns the graphics context); MakeBodies, ReleaseBodies and the rest on the
// thread that runs the game, the application-loop thread while the loop runs.
#pragma once

#include "cCheckpoint.h"
#include "cCrumble.h"
#include "cGate.h"
#include "cMover.h"
#include "sCourse.h"
#include "sLevelPiece.h"

#include <eTint.h>

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <Platform/cOutcome.h>

#include <span>
#include <string>
#include <vector>

namespace brenvik
{
	class cMesh;
	class iWorldHost;

	namespace Testing
	{
		class cParvelleProbe;
	}

	class cCourseWorld
	{
	public:
		// What the objects of every course share: their machines' definitions and indices.
		struct sObjectKinds
		{
			cCrumble::sKind crumble;
			cMover::sKind mover;
			cGate::sKind gate;
		};

		cCourseWorld() = default;
		cCourseWorld(const cCourseWorld&) = delete;
		cCourseWorld& operator=(const cCourseWorld&) = delete;

		// Reads data/courses/<i_name>.coursebin; an unknown course gets one line naming it and its file.
		cOutcome Load(const std::string& i_name);
		// The loaded course's world, stopping at the first failure (Release undoes what was made): MakeMeshes, then
		// MakeBodies. Main thread, before the loop runs.
		cOutcome Create(const sObjectKinds& i_kinds, const iWorldHost& i_host, Math::sVec3& io_player);
		// Every array sized from the loaded course, every entity placed with its mesh and tint; i_host outlives the
		// world. Main thread, which owns the graphics context.
		cOutcome MakeMeshes(const iWorldHost& i_host);
		// After MakeMeshes, the colliders and state machines; its gates push io_player. i_kinds and io_player outlive
		// the world. The thread that runs the game (the loop's, while it runs).
		cOutcome MakeBodies(const sObjectKinds& i_kinds, Math::sVec3& io_player);
		// One step of the moving objects.
		void Step(float i_secondCount);
		// Every moving object as Create made it, for a run that meets the world as the first did.
		void Reset();
		// Every entity, in the order pieces, decorations, crumbles, movers, gates, checkpoints, goal.
		void Submit(float i_secondsSinceLastStep) const;
		// Drops whatever Create made, however far it got; the course stays loaded. ReleaseBodies, then ReleaseMeshes.
		void Release();
		// Drops the colliders and state machines, however far MakeBodies got. The thread that runs the game.
		void ReleaseBodies();
		// Drops the entities' meshes and effects and the shared meshes. Main thread, after ReleaseBodies.
		void ReleaseMeshes();

		// The player landed on the world-layer collider whose userData is i_userData: a crumble takes it.
		void Land(const void* i_userData);
		// The player touches the trigger collider whose userData is i_userData.
		void TouchTrigger(const void* i_userData);
		// The checkpoint whose collider's userData is i_userData, null for any other.
		cCheckpoint* FindCheckpoint(const void* i_userData);

		const std::string& GetName() const { return m_name; }
		// The course as its file holds it.
		const sCourse& GetCourse() const { return m_course; }
		const Math::sVec3& GetStart() const { return m_start; }
		std::span<const sLevelPiece> GetPieces() const { return m_pieces; }
		std::span<const cMover> GetMovers() const { return m_movers; }
		std::span<cCheckpoint> GetCheckpoints() { return m_checkpoints; }

	private:
		friend class Testing::cParvelleProbe;

		// data/meshes/<i_name>.meshbin on io_entity, with i_tint.
		cOutcome LoadNamedMesh(cEntity& io_entity, std::string_view i_name, eTint i_tint);
		void Size();
		// A collider built into the course file, named in the lines by the course and i_what.
		cOutcome LoadEmbeddedCollider(const CourseFormat::sSlice& i_bytes, const std::string& i_what,
			sMotionState& io_owner, cCollider*& o_collider) const;
		cOutcome MakePieceMesh(const CourseFormat::sPieceRecord& i_piece, size_t i_index, sLevelPiece& o_piece);
		cOutcome MakePieceCollider(const CourseFormat::sPieceRecord& i_piece, size_t i_index, sLevelPiece& io_piece);
		cOutcome CreateKillzones();
		cOutcome LoadSharedMeshes();
		cOutcome CreateDecorations();
		cOutcome CreateCrumbles(const cCrumble::sKind& i_kind);
		cOutcome CreateMovers(const cMover::sKind& i_kind);
		cOutcome CreateGates(const cGate::sKind& i_kind, Math::sVec3& io_player);
		cOutcome CreateGateTrigger(const CourseFormat::sGateRecord& i_record, size_t i_index, cGate& io_gate);
		cOutcome CreateCheckpoints();

		std::string m_name;
		sCourse m_course;
		const iWorldHost* m_host = nullptr;
		Math::sVec3 m_start;
		std::vector<sLevelPiece> m_pieces;
		std::vector<cCrumble> m_crumbles;
		std::vector<cMover> m_movers;
		std::vector<cGate> m_gates;
		std::vector<cCheckpoint> m_checkpoints;
		sLevelPiece m_goal;
		std::vector<sLevelPiece> m_killzones;
		std::vector<cEntity> m_decorations;
		cMesh* m_crumbleMesh = nullptr;
		cMesh* m_moverMesh = nullptr;
		cMesh* m_gateMesh = nullptr;
		cMesh* m_checkpointMesh = nullptr;
	};
}
