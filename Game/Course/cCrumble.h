// cCrumble: a crumbling platform of the course: solid until the player lands on it, then a shake,
// a fall and a rise back, on crumble.fsmbin's timing. It owns its entity, collider and state
// machine, and its callbacks place and tint it and switch its collider; it does not know the
// player or the run (the game tells it of a landing). Application-loop thread while the loop
// runs; main thread around it.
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

	class cCrumble
	{
	public:
		// What every crumble shares: its machine's definition and the index of its landing trigger.
		struct sKind
		{
			cStateMachineDefinition* definition = nullptr;
			uint16_t playerLandedIndex = cStateMachineDefinition::InvalidIndex;
		};

		cCrumble() = default;
		cCrumble(const cCrumble&) = delete;
		cCrumble& operator=(const cCrumble&) = delete;

		// Placed at i_home with the shared i_mesh, its collider loaded (its userData this crumble) and
		// its machine started as i_name; i_kind and i_host outlive it.
		cOutcome Create(const sKind& i_kind, const Math::sVec3& i_home, cMesh* i_mesh, const iWorldHost& i_host,
			const std::string& i_name);
		// The player landed on it in this step; its machine decides what that starts.
		void Land();
		void Step(float i_secondCount);
		// As Create left it: its machine at its start, at home, solid.
		void Reset();
		// Drops its collider and machine; safe however far Create got (its mesh and effect are the course world's).
		void Release();

		cEntity entity;
		cCollider* collider = nullptr;
		cStateMachine stateMachine;
		Math::sVec3 homePosition;

	private:
		static void OnSolidEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnShakingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnShakingUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnFallenEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnFallenUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnReturningEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnReturningUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);

		const sKind* m_kind = nullptr;
		const iWorldHost* m_host = nullptr;
	};
}
