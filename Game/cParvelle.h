// cParvelle: the game, the one application of the framework. It owns every object of the world,
// builds them in Initialize from the course it plays, advances them in StepSimulation, hands them
// to the renderer in SubmitRenderData and releases them in CleanUp. It reads data/ only through the
// engine's loaders and the course's reader (CourseFile); what lasts between program runs (the
// record, the best run's replay) goes through cRecords. The run's clock and splits are cRun's, the
// screen's overlay, camera and silhouettes are cHud's, cFollowCamera's and cSilhouettes'.
//
// Initialize and CleanUp run on the main thread; the per-pass slots on the application-loop
// thread, which alone touches the game's state while the loop runs, so the game takes no locks.
#pragma once

#include "Course/sCourse.h"
#include "eAction.h"
#include "eSound.h"
#include "eTint.h"
#include "Run/cRecords.h"
#include "Run/cRun.h"
#include "sCheckpoint.h"
#include "Screen/cFollowCamera.h"
#include "Screen/cHud.h"
#include "Screen/cSilhouettes.h"
#include "sLevelObjects.h"
#include "sLevelPiece.h"
#include "sPlayer.h"

#include <Application/cActionMap.h>
#include <Application/iApplication.h>
#include <Audio/Audio.h>
#include <Graphics/cEntity.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik
{
	class cEffect;
	class cMesh;
	struct sContact;

	namespace Testing
	{
		// Test-only window onto the game's state; defined by the game's tests alone.
		class cParvelleProbe;
	}

	class cParvelle final : public Application::iApplication
	{
	public:
		cParvelle() = default;
		~cParvelle() override = default;
		cParvelle(const cParvelle&) = delete;
		cParvelle& operator=(const cParvelle&) = delete;

		void GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const override;
		float GetSimulationStepPeriod() const override;
		// Escape asks the program to end, on every pass while it is held.
		void ReactToInput() override;
		// Reads the run, jump and restart keys; they act on the steps that follow.
		void ApplyInputAfterSteps() override;
		// One fixed step of the whole world.
		void StepSimulation(float i_secondCount) override;
		// The camera, the background and every visible entity, extrapolated from the last step.
		void SubmitRenderData(float i_elapsedSeconds, float i_secondsSinceLastStep) override;
		// Builds the world; stops at the first failure, leaving the rest to CleanUp.
		cOutcome Initialize() override;
		// Releases whatever Initialize made, however far it got; always succeeds.
		cOutcome CleanUp() override;
		const char* GetWindowTitle() const override;
		const char* GetWindowClassLabel() const override;
		const uint16_t* GetLargeIconResource() const override;
		const uint16_t* GetSmallIconResource() const override;

		// The best finished run the screen compares with, until a faster one replaces it; before Initialize.
		void SetBestRun(const sRunSplits& i_bestRun) { m_run.SetBestRun(i_bestRun); }
		const sRunSplits& GetBestRun() const { return m_run.GetBestRun(); }
		// Plays data/courses/<i_name>.coursebin; "rooftops" without a call. Main thread, before Initialize.
		void UseCourse(const char* i_name) { m_courseName = i_name; }
		const std::string& GetCourseName() const { return m_courseName; }
		// Keeps the course's records in the data home i_dataHome (its courses/<course>/, made on first need),
		// moving records of before courses there; without a call (or with null) nothing is read or written. Main
		// thread, before Initialize.
		void UseRecords(const char* i_dataHome) { m_records.Use(i_dataHome); }
		// Each goal line also goes to standard output. Main thread, before Initialize.
		void EchoGoalLines(bool i_isEchoing) { m_run.EchoGoalLines(i_isEchoing); }
		// The best run on record (time, splits) for what shows it; null while there is none. Application-loop
		// thread while the loop runs.
		const sRecord* GetRecord() const { return m_records.Get(); }
		// Runs that reached the goal in this program run. Main thread once the loop has ended.
		uint32_t GetGoalCount() const { return m_run.GetGoalCount(); }

		// The effect of a tint, shared by every entity that shows it.
		cEffect* GetEffect(eTint i_tint) const { return m_effects[static_cast<size_t>(i_tint)]; }

		// The course played, as its file holds it; loaded in Initialize.
		const sCourse& GetCourse() const { return m_course; }

	private:
		friend class Testing::cParvelleProbe;

		cOutcome LoadEffects();
		cOutcome FindCollisionLayers();
		cOutcome LoadStateMachines();
		// data/courses/<course>.coursebin into m_course; an unknown course gets one line naming it and its file.
		cOutcome LoadCourse();
		// Any record that begins with entity and collider; a null mesh name gives no mesh and no effect.
		template <typename tRecord>
		cOutcome LoadLevelPiece(tRecord& io_record, const char* i_meshName, const char* i_colliderName,
			const Math::sVec3& i_position, eTint i_tint);
		// The world of m_course: every array sized from it once, then filled.
		cOutcome CreateLevel();
		void SizeLevel();
		// A collider built into the course file, named in the lines by the course and i_what.
		cOutcome LoadEmbeddedCollider(const CourseFormat::sSlice& i_bytes, const std::string& i_what,
			sMotionState& io_owner, cCollider*& o_collider) const;
		cOutcome CreatePiece(const CourseFormat::sPieceRecord& i_piece, size_t i_index, sLevelPiece& o_piece);
		cOutcome CreateKillzones();
		cOutcome LoadSharedMeshes();
		cOutcome CreateDecorations();
		cOutcome CreateCrumbles();
		cOutcome CreateMovers();
		cOutcome CreateGates();
		cOutcome CreateGateTrigger(const CourseFormat::sGateRecord& i_record, size_t i_index, sGate& io_gate);
		cOutcome CreateCheckpoints();
		cOutcome CreatePlayer();
		void LoadSounds();
		// Nothing plays before the player's first run or jump key of the program run.
		void PlaySound(eSound i_sound, const Audio::sPlacement& i_placement = {}) const;
		// PlaySound for a sound of the world at i_position, heard from where the camera is now.
		void PlaySoundAt(eSound i_sound, const Math::sVec3& i_position) const;
		// The world's sounds (crumbles, movers, gates) still playing end, so that a world put back is heard anew.
		void StopWorldSounds() const;
		// M: the sound muted or back, logged.
		void ToggleMute();

		// The player's part of a step, around the collision update.
		void MovePlayer(float i_secondCount);
		void ProbeGround();
		void WritePlayerParameters();
		// isAgainstWall for this step; with the assist it holds a slide a moment after the push ends.
		bool IsPlayerAgainstWall();
		// Takes the jump assist from the settings; off when they leave it out or get it wrong.
		void ReadJumpAssist();
		// The actions with their default keys and controls, rebound as the settings say.
		void BindActions();
		bool IsActionDown(eAction i_action) const;
		bool WasActionPressed(eAction i_action);
		void ForgetActionPresses(eAction i_action);
		// The run keys and a jump press, read into the player's input.
		void ReadRunAndJumpKeys();
		bool IsPlayerRespawning() const;
		void OnPlayerContact(const sContact& i_contact, bool i_isBegin);

		// The moving objects' callbacks, bound by state name when the level is built.
		void BindCrumbleCallbacks(sCrumble& io_crumble);
		void BindMoverCallbacks(sMover& io_mover);
		void BindGateCallbacks(sGate& io_gate);
		// Tells the machine whether the time it waits in its state is over by the end of this step, then updates it.
		void StepMover(sMover& io_mover, float i_secondCount) const;
		void StepGate(sGate& io_gate, float i_secondCount) const;
		// Moves the mover by a change of travel fraction, stopping exactly at either end.
		static void MoveMover(sMover& io_mover, float i_fractionChange);
		// Each object as the level made it: its state machine at its start, its place, tint and collider.
		void ResetCrumble(sCrumble& io_crumble) const;
		void ResetMover(sMover& io_mover) const;
		void ResetGate(sGate& io_gate) const;

		// The run: the first touch of a checkpoint in a run makes it the respawn point.
		void ActivateCheckpoint(sCheckpoint& io_checkpoint);
		// A new run from the start; the player gets there through Respawning on the next step.
		void RestartRun();
		// Takes fairRestarts from the settings, or from the replay being played.
		void ReadFairRestarts();
		// With fair restarts every run meets one world: it is put back at the run's start and stands still
		// until the run's first key.
		void ResetWorld();
		bool IsWorldRunning() const;
		// Counts and logs a fall, unless the entry into Respawning came from a restart.
		void CountFall();
		// Logs a goal reached in this step, keeps the best time and starts a new run.
		void HandleGoal();

		// P pauses and resumes, a lost focus pauses; while paused R restarts and resumes.
		void ReactToPauseKeys();
		void Pause();
		// What is held now acts from the next step; a key held through the pause counts as pressed anew.
		void Resume();
		// The records' part of Initialize: the course's record, and its run as the best to compare with.
		cOutcome StartRecords();
		// G shows or hides the ghost, a choice the records keep.
		void ToggleGhost();

		// Calls i_visit with every record that has an entity and a collider, in the order of the
		// level's clean-up: the player, the pieces, crumbles, movers, gates, checkpoints, goal, kill zones.
		template <typename tVisit> void ForEachRecord(tVisit i_visit);
		void ReleaseColliders();
		void CleanUpStateMachines();
		void ReleaseEntityResources();
		void ReleaseSharedMeshes();

		static void OnPlayerGroundedEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnPlayerAirborneEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnPlayerAirborneUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnPlayerWallSlideEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnPlayerWallSlideUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnPlayerWallSlideExit(cStateMachine& io_stateMachine, void* io_userData);
		static void OnPlayerRespawningEnter(cStateMachine& io_stateMachine, void* io_userData);

		static void OnCrumbleSolidEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnCrumbleShakingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnCrumbleShakingUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnCrumbleFallenEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnCrumbleFallenUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnCrumbleReturningEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnCrumbleReturningUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnMoverMovingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnMoverMovingRightUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnMoverMovingLeftUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnMoverWaitingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnGateClosedEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnGateMovingEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnGateOpeningUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);
		static void OnGateOpenEnter(cStateMachine& io_stateMachine, void* io_userData);
		static void OnGateClosingUpdate(cStateMachine& io_stateMachine, void* io_userData, float i_seconds);

		static constexpr uint16_t InvalidIndex = cStateMachineDefinition::InvalidIndex;

		std::string m_courseName = "rooftops";
		cEffect* m_effects[TintCount] = {};
		Audio::tSoundId m_sounds[SoundCount] = {};
		cMesh* m_playerMesh = nullptr;
		cMesh* m_crumbleMesh = nullptr;
		cMesh* m_moverMesh = nullptr;
		cMesh* m_gateMesh = nullptr;
		cMesh* m_checkpointMesh = nullptr;
		cStateMachineDefinition* m_playerDefinition = nullptr;
		cStateMachineDefinition* m_crumbleDefinition = nullptr;
		cStateMachineDefinition* m_moverDefinition = nullptr;
		cStateMachineDefinition* m_gateDefinition = nullptr;
		uint16_t m_isOnGroundIndex = InvalidIndex;
		uint16_t m_isAgainstWallIndex = InvalidIndex;
		uint16_t m_verticalSpeedIndex = InvalidIndex;
		uint16_t m_jumpPressedIndex = InvalidIndex;
		uint16_t m_fellOutIndex = InvalidIndex;
		uint16_t m_groundedStateIndex = InvalidIndex;
		uint16_t m_leftEdgeStateIndex = InvalidIndex;
		uint16_t m_airborneStateIndex = InvalidIndex;
		uint16_t m_wallSlideStateIndex = InvalidIndex;
		uint16_t m_respawningStateIndex = InvalidIndex;
		uint16_t m_playerLandedIndex = InvalidIndex;
		uint16_t m_progressIndex = InvalidIndex;
		uint16_t m_moverWaitOverIndex = InvalidIndex;
		uint16_t m_gateWaitOverIndex = InvalidIndex;
		uint16_t m_gateOpenStateIndex = InvalidIndex;
		uint8_t m_worldLayer = 0;
		uint8_t m_wallLayer = 0;
		uint8_t m_checkpointLayer = 0;
		uint8_t m_goalLayer = 0;
		uint8_t m_killzoneLayer = 0;
		uint8_t m_triggerLayer = 0;
		sPlayer m_player;
		sCourse m_course;
		Math::sVec3 m_startPosition;
		// Sized from the course once, when it loads: colliders' userData points at these records.
		std::vector<sLevelPiece> m_pieces;
		std::vector<sCrumble> m_crumbles;
		std::vector<sMover> m_movers;
		std::vector<sGate> m_gates;
		std::vector<sCheckpoint> m_checkpoints;
		sLevelPiece m_goal;
		std::vector<sLevelPiece> m_killzones;
		std::vector<cEntity> m_decorations;
		Application::cActionMap m_actions;
		float m_runInput = 0.0f;
		bool m_isJumpKeyDown = false;
		bool m_isJumpRequested = false;
		// With the jump assist, how many steps a press stays offered after its first step and a
		// wall stays held after its direction is let go; 0 without it, which is the default feel.
		uint32_t m_jumpAssistStepCount = 0;
		uint32_t m_jumpOfferStepsLeft = 0;
		uint32_t m_wallHoldStepsLeft = 0;
		// Set by the first run or jump key and kept through restarts.
		bool m_hasRunStarted = false;
		// Off, the world runs on through restarts and before the first key, as it once did.
		bool m_isFairRestarts = true;
		cRun m_run;

		// The screen's part: its state is kept by the steps; SubmitRenderData only reads it.
		cFollowCamera m_camera;
		cHud m_hud;
		cSilhouettes m_silhouettes;
		bool m_isPaused = false;
		// Steps run since the program started; a replay also counts the passes paused (DeterministicRun).
		uint64_t m_stepCount = 0;
		cRecords m_records;
	};
}
