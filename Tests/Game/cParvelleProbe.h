// cParvelleProbe: the tests' window onto the game's state, so that they can drive its parts a
// step at a time and look at what each step did. The game names it its friend; nothing but the
// tests uses it. Main thread of a test.
#pragma once

#include <cParvelle.h>

#include <iterator>

namespace brenvik::Testing
{
	class cParvelleProbe
	{
	public:
		explicit cParvelleProbe(cParvelle& io_game) : m_game(io_game) {}

		cPlayer& Player() const { return m_game.m_player; }
		sCamera& Camera() const { return m_game.m_camera.m_camera; }
		const sCourse& Course() const { return m_game.GetCourse(); }
		// The world played; a course change replaces it whole.
		const cCourseWorld* World() const { return m_game.m_world.get(); }
		sLevelPiece& Killzone(const size_t i_index = 0) const { return m_game.m_world->m_killzones.at(i_index); }
		sLevelPiece& Piece(const size_t i_index) const { return m_game.m_world->m_pieces.at(i_index); }
		cCrumble& Crumble(const size_t i_index) const { return m_game.m_world->m_crumbles.at(i_index); }
		size_t CrumbleCount() const { return m_game.m_world->m_crumbles.size(); }
		uint16_t PlayerLandedIndex() const { return m_game.m_objectKinds.crumble.playerLandedIndex; }
		sLevelPiece& Goal() const { return m_game.m_world->m_goal; }
		cEffect* Effect(const eTint i_tint) const { return m_game.GetEffect(i_tint); }
		cEffect* SilhouetteEffect(const eSilhouette i_silhouette) const
		{
			return m_game.m_silhouettes.m_effects[static_cast<size_t>(i_silhouette)];
		}
		const cEntity& Outline() const { return m_game.m_silhouettes.m_outline; }
		Audio::tSoundId SoundId(const eSound i_sound) const { return m_game.m_sounds[static_cast<size_t>(i_sound)]; }
		size_t EffectCount() const;
		bool IsJumpRequested() const { return m_game.m_player.m_isJumpRequested; }
		bool IsRunTimerRunning() const { return m_game.m_run.IsTimerRunning(); }
		// A timed run at i_seconds, as if its first run key had come that long ago.
		void TimeRun(const float i_seconds) const
		{
			m_game.m_run.m_isTimerRunning = true;
			m_game.m_run.m_time = i_seconds;
		}
		// The goal handling of a step, for a contact made outside one.
		void HandleGoal() const { m_game.HandleGoal(); }
		float RunInput() const { return m_game.m_player.m_runInput; }
		uint16_t FellOutIndex() const { return m_game.m_playerKind.fellOutIndex; }
		cMover& Mover(const size_t i_index = 0) const { return m_game.m_world->m_movers.at(i_index); }
		cGate& Gate(const size_t i_index = 0) const { return m_game.m_world->m_gates.at(i_index); }
		cCheckpoint& Checkpoint(const size_t i_index) const { return m_game.m_world->m_checkpoints.at(i_index); }
		float& RunTime() const { return m_game.m_run.m_time; }
		const sRunSplits& RunSplits() const { return m_game.m_run.GetSplits(); }
		// The time of the last run that reached the goal, as its banner shows it.
		float LastGoalTime() const { return m_game.m_hud.GetLastGoalTime(); }
		float BestTime() const { return m_game.m_run.GetBestTime(); }
		uint32_t GoalCount() const { return m_game.m_run.GetGoalCount(); }
		uint32_t FallCount() const { return m_game.m_run.GetFallCount(); }
		bool IsRestartPending() const { return m_game.m_run.IsRestartPending(); }
		bool IsPaused() const { return m_game.m_isPaused; }
		bool IsGhostShown() const { return m_game.m_records->IsGhostShown(); }
		float TimeScale() const { return m_game.m_timeScale; }
		static void MoveMover(cMover& io_mover, const float i_change) { io_mover.Move(i_change); }
		void FollowPlayerWithCamera(const float i_seconds) const
		{
			m_game.m_camera.Follow(m_game.m_player.entity.position, i_seconds);
		}
		void UpdateClosingGate() const
		{
			cGate& gate = Gate();
			cGate::OnClosingUpdate(gate.stateMachine, &gate, 0.0f);
		}

		// The player's current state by its name in player.fsmbin, "" while it has none.
		const char* PlayerStateName() const { return StateName(m_game.m_player.stateMachine); }
		// An instance's current state by its name in its definition, "" while it has none.
		static const char* StateName(const cStateMachine& i_stateMachine);
		void ContactPlayer(const sContact& i_contact, const bool i_isBegin) const
		{
			m_game.m_player.OnContact(i_contact, i_isBegin);
		}

		// Every mesh, effect, collider and definition the game or its entities could hold is null.
		bool HoldsNothing() const;

	private:
		cParvelle& m_game;
	};
}
