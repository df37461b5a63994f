// cGate: the course's gate: rises, stays open, sinks and stays closed on gate.fsmbin's rhythm, or
// opens once the player touches its trigger box when the course gives it one; closing on the
// player it pushes the player out from under it rather than through the floor. It owns its entity,
// collider, trigger and state machine. Application-loop thread while the loop runs; main thread
// around it.
#pragma once

#include <Graphics/cEntity.h>
#include <Math/sMotionState.h>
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
		struct sGateRecord;
	}

	namespace Testing
	{
		class cParvelleProbe;
	}

	class cGate
	{
	public:
		// What every gate shares: its machine's definition, the index of its wait parameter and of its Open state.
		struct sKind
		{
			cStateMachineDefinition* definition = nullptr;
			uint16_t waitOverIndex = cStateMachineDefinition::InvalidIndex;
			uint16_t openStateIndex = cStateMachineDefinition::InvalidIndex;
		};

		cGate() = default;
		cGate(const cGate&) = delete;
		cGate& operator=(const cGate&) = delete;

		// Closed where the course record says with the shared i_mesh, its collider loaded and its machine started
		// as i_name; it pushes io_player (the player's position) from under it. All three outlive it.
		cOutcome Create(const sKind& i_kind, const CourseFormat::sGateRecord& i_record, cMesh* i_mesh,
			const iWorldHost& i_host, const std::string& i_name, Math::sVec3& io_player);
		// The player touches its trigger in this step.
		void Touch() { isTouched = true; }
		// Tells the machine whether its wait is over by the end of this step, then updates it.
		void Step(float i_secondCount);
		// As Create left it: its machine at its start, closed, untouched.
		void Reset();
		// Drops its colliders and machine; safe however far Create got (its mesh and effect are the course world's).
		void Release();

		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 closedPosition;
		// How far it rises; seconds shut (when it has no trigger), open, and more shut before its first opening.
		float rise = 0.0f;
		float shut = 0.0f;
		float open = 0.0f;
		float delay = 0.0f;
		bool hasOpened = false;
		// A gate with a trigger opens once the player touches the box, which the step's contacts tell; the
		// trigger collider's userData is this gate.
		sMotionState trigger;
		cCollider* triggerCollider = nullptr;
		bool isTouched = false;

	private:
		friend class Testing::cParvelleProbe;

		void Raise(float i_height);

		static void OnClosedEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnMovingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnOpeningUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnOpenEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnClosingUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);

		const sKind* m_kind = nullptr;
		const iWorldHost* m_host = nullptr;
		Math::sVec3* m_player = nullptr;
	};
}
