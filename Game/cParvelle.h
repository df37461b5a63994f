// cParvelle: the game, the one application of the framework. It owns every object of the world,
// builds them in Initialize from the course it plays, advances them in StepSimulation, hands them
// to the renderer in SubmitRenderData and releases them in CleanUp. It reads data/ only through the
// engine's loaders and the course's reader (CourseFile); what lasts between program runs (the
// record, the best run's replay) goes through cRecordKeeper.
//
// Initialize and CleanUp run on the main thread; the per-pass slots on the application-loop
// thread, which alone touches the game's state while the loop runs, so the game takes no locks.
#pragma once

#include "Course/sCourse.h"
#include "cRecordKeeper.h"
#include "eAction.h"
#include "eSilhouette.h"
#include "eSound.h"
#include "eTint.h"
#include "Menu/cMenus.h"
#include "sCheckpoint.h"
#include "sLevelObjects.h"
#include "sLevelPiece.h"
#include "sPlayer.h"
#include "sRecord.h"
#include "sRunSplits.h"

#include <Application/cActionMap.h>
#include <Application/iApplication.h>
#include <Audio/Audio.h>
#include <Graphics/cEntity.h>
#include <Graphics/sCamera.h>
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
		// Escape asks the program to end, on every pass while it is held; with the menus it opens the pause menu.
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
		void SetBestRun(const sRunSplits& i_bestRun) { m_bestRun = i_bestRun; }
		const sRunSplits& GetBestRun() const { return m_bestRun; }
		// Plays data/courses/<i_name>.coursebin; "rooftops" without a call. Main thread, before Initialize.
		void UseCourse(const char* i_name) { m_courseName = i_name; }
		const std::string& GetCourseName() const { return m_courseName; }
		// Keeps the course's records in the data home i_dataHome (its courses/<course>/, made on first need),
		// moving records of before courses there; without a call (or with null) nothing is read or written. Main
		// thread, before Initialize.
		void UseRecords(const char* i_dataHome);
		// The program starts at the title (i_version in its corner) and Escape opens the pause menu in a run. Main
		// thread, before Initialize.
		void StartAtTitle(const std::string& i_version) { m_menus.StartAtTitle(i_version); }
		// The menus, for what feeds them (the pointer, the course request) and what reads them.
		cMenus& GetMenus() { return m_menus; }
		const cMenus& GetMenus() const { return m_menus; }
		// Each goal line also goes to standard output. Main thread, before Initialize.
		void EchoGoalLines(bool i_isEchoing) { m_isEchoingGoalLines = i_isEchoing; }
		// The best run on record (time, splits) for what shows it; null while there is none. Application-loop
		// thread while the loop runs.
		const sRecord* GetRecord() const { return m_hasRecord ? &m_record : nullptr; }
		// Runs that reached the goal in this program run. Main thread once the loop has ended.
		uint32_t GetGoalCount() const { return m_goalCount; }

		// The effect of a tint, shared by every entity that shows it.
		cEffect* GetEffect(eTint i_tint) const { return m_effects[static_cast<size_t>(i_tint)]; }

		// The course played, as its file holds it; loaded in Initialize.
		const sCourse& GetCourse() const { return m_course; }

	private:
		friend class Testing::cParvelleProbe;
		// The menus pause, restart and resume the run through the game's own calls.
		friend class cMenus;

		cOutcome LoadEffects();
		// The effect of data/shaders/fragment/<i_shaderName>.shader with the standard vertex shader.
		static cOutcome LoadEffect(const char* i_shaderName, uint8_t i_bits, cEffect*& o_effect);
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
		void PlaceCamera();
		// Where the camera goes with the player at i_player: a little ahead and above, inside the course's bounds.
		Math::sVec3 GetCameraTarget(const Math::sVec3& i_player) const;
		// The silhouettes' effects and the outline they draw.
		cOutcome LoadSilhouettes();
		// The player's outline at i_where, drawn with the silhouette's effect after what is already submitted.
		void SubmitSilhouette(eSilhouette i_silhouette, const sMotionState& i_where, float i_seconds);
		void LoadSounds();
		// Nothing plays before the player's first run or jump key of the program run.
		void PlaySound(eSound i_sound, const Audio::sPlacement& i_placement = {}) const;
		// PlaySound for a sound of the world at i_position, heard from where the camera is now.
		void PlaySoundAt(eSound i_sound, const Math::sVec3& i_position) const;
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
		void SetJumpAssist(bool i_isOn);
		// The actions with their default keys and controls, rebound as the settings say.
		void BindActions();
		bool IsActionDown(eAction i_action) const;
		bool WasActionPressed(eAction i_action);
		void ForgetActionPresses(eAction i_action);
		// The run keys and a jump press, read into the player's input.
		void ReadRunAndJumpKeys();
		bool IsPlayerRespawning() const;
		void OnPlayerContact(const sContact& i_contact, bool i_isBegin);
		void FollowPlayerWithCamera(float i_secondCount);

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
		// The screen overlay: the run's figures, the course and its medals, the last split, the goal banner, the
		// controls and the course's hint, the pause and the mute.
		void SubmitHud() const;
		void SubmitRunPanel(float i_left, float i_top) const;
		// The course's name and the medal still within reach; its right edge.
		float SubmitCoursePanel(float i_left, float i_top) const;
		void SubmitSplit(float i_left, float i_top) const;
		void SubmitGoalBanner(float i_left, float i_top) const;
		void SubmitMutedMark(float i_left) const;
		uint32_t GetNoticeStepCount() const;
		// The records' part of Initialize and CleanUp.
		cOutcome StartRecords();
		void StopRecords();
		// Where the player is after this step of the run, for the ghost of a best run.
		void TraceRun();
		// A finished run of i_time seconds counted in the records, and kept as the best when it is one.
		void KeepRecord(float i_time);
		// G shows or hides the ghost, a choice the records keep.
		void ToggleGhost();
		// The best run's player at this run's time.
		void SubmitGhost(float i_seconds);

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
		cEffect* m_silhouetteEffects[SilhouetteCount] = {};
		// The player's outline, placed anew for each silhouette it draws; it has no effect of its own.
		cEntity m_outline;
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
		sCamera m_camera;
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
		float m_runTime = 0.0f;
		bool m_isRunTimerRunning = false;
		// Meaningful once a run has finished (m_goalCount above 0); a best of 0 s is a best.
		float m_bestTime = 0.0f;
		uint32_t m_goalCount = 0;
		uint32_t m_fallCount = 0;
		bool m_isRestartPending = false;
		bool m_hasReachedGoal = false;

		// The screen's part, kept by the steps; SubmitRenderData only reads it.
		struct sSplitNotice
		{
			uint32_t index = 0;
			float time = 0.0f;
			bool hasBest = false;
			float bestTime = 0.0f;
			uint64_t shownUntilStep = 0;
		};
		struct sGoalNotice
		{
			uint32_t runNumber = 0;
			float time = 0.0f;
			// Against the best the screen showed before this run, not the session's.
			bool isNewBest = false;
			bool hasBest = false;
			// In the log's hundredths, negative when faster.
			int64_t difference = 0;
			uint64_t shownUntilStep = 0;
		};
		// The current run's splits, sized by the course's checkpoints; the best run the screen compares with (the
		// record's, until a faster run).
		sRunSplits m_runSplits;
		sRunSplits m_bestRun;
		sSplitNotice m_splitNotice;
		sGoalNotice m_goalNotice;
		bool m_hasAnyRunStarted = false;
		// Named by the keys bound, so made once they are.
		std::string m_controlsHint;
		bool m_isPaused = false;
		// Steps run since the program started; a replay also counts the passes paused (DeterministicRun).
		uint64_t m_stepCount = 0;
		// The step, as replays count them, after which the current run was restarted; 0 for the program's first.
		uint64_t m_runStartStep = 0;
		// Steps of this run since its timer started; the ghost's place in the best run's trace.
		uint32_t m_runStepCount = 0;
		bool m_isEchoingGoalLines = false;
		bool m_isKeepingRecords = false;
		std::string m_dataHome;
		bool m_hasRecord = false;
		bool m_isGhostShown = true;
		sRecord m_record;
		std::vector<sTracePoint> m_runTrace;
		cRecordKeeper m_recordKeeper;
		cMenus m_menus{*this};
	};
}
