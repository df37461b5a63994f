// cMover: the course's moving platform: travels between its two ends on mover.fsmbin's rhythm,
// waiting at each, and tells how far its latest step moved it so that the player standing on it is
// carried as far. It owns its entity, collider and state machine; it does not move the player
// itself. Application-loop thread while the loop runs; main thread around it.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sVec3.h>
#include <Platform/cOutcome.h>
#include <StateMachine/cStateMachine.h>

#include <cstdint>
#include <string>

namespace brenvik
{
	class cCollider;
	class cMesh;
	class iWorldHost;

	namespace CourseFormat
	{
		struct sMoverRecord;
	}

	class cMover
	{
	public:
		// What every mover shares: its machine's definition and the indices of its parameters.
		struct sKind
		{
			cStateMachineDefinition* definition = nullptr;
			uint16_t progressIndex = cStateMachineDefinition::InvalidIndex;
			uint16_t waitOverIndex = cStateMachineDefinition::InvalidIndex;
		};

		cMover() = default;
		cMover(const cMover&) = delete;
		cMover& operator=(const cMover&) = delete;

		// At the course record's left end with the shared i_mesh, its collider loaded and its machine
		// started as i_name; i_kind and i_host outlive it.
		cOutcome Create(const sKind& i_kind, const CourseFormat::sMoverRecord& i_record, cMesh* i_mesh,
			const iWorldHost& i_host, const std::string& i_name);
		// Tells the machine whether the time it waits in its state is over by the end of this step, then updates it.
		void Step(float i_secondCount);
		// Moves it by a change of travel fraction, stopping exactly at either end.
		void Move(float i_fractionChange);
		// As Create left it: its machine at its start, at its left end, still.
		void Reset();
		// Drops its collider and machine; safe however far Create got (its mesh and effect are the course world's).
		void Release();

		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		// The course's from and to.
		Math::sVec3 leftEnd;
		Math::sVec3 rightEnd;
		// Units a second; seconds at each end; seconds more at the left end before the run's first crossing.
		float speed = 0.0f;
		float wait = 0.0f;
		float delay = 0.0f;
		bool hasCrossed = false;
		// 0 at leftEnd, 1 at rightEnd.
		float travelFraction = 0.0f;
		// How far the latest update moved it; the player standing on it is carried as far.
		Math::sVec3 stepDisplacement;

	private:
		// The travel fraction that i_seconds at full speed cover.
		float FractionOfTravel(float i_seconds) const;

		static void OnMovingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnMovingRightUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnMovingLeftUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnWaitingEnter(cStateMachine& io_stateMachine, void* io_userData);

		const sKind* m_kind = nullptr;
		const iWorldHost* m_host = nullptr;
	};
}
