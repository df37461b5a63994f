// cParvelle: the game, the one application of the framework. It owns the player (cPlayer) and the
// world of the course it plays (cCourseWorld) and wires them to the run and the screen: it builds
// them in Initialize, advances them in StepSimulation, hands them to the renderer in
// SubmitRenderData and releases them in CleanUp. It reads data/ only through the
// engine's loaders and the course's reader (CourseFile); what lasts between program runs (the
// record, the best run's replay) goes through cRecords. The run's clock and splits are cRun's, the
// screen's overlay, camera and silhouettes are cHud's, cFollowCamera's and cSilhouettes'.
//
// Initialize, CleanUp, BetweenFrames and ReactToChangedDataFile run on the main thread; the per-pass
// slots on the application-loop thread, which alone touches the game's state while the loop runs, so
// the game takes no locks but for a course change's hand-over between the two.
#pragma once

#include "Course/cCourseWorld.h"
#include "Course/sCourse.h"
#include "eAction.h"
#include "eSound.h"
#include "eTint.h"
#include "iWorldHost.h"
#include "Menu/cMenus.h"
#include "Menu/cOptionsHost.h"
#include "Player/cPlayer.h"
#include "Player/iPlayerListener.h"
#include "Run/cRecords.h"
#include "Run/cRun.h"
#include "Screen/cFollowCamera.h"
#include "Screen/cHud.h"
#include "Screen/cSilhouettes.h"

#include <Application/cActionMap.h>
#include <Application/iApplication.h>
#include <Audio/Audio.h>
#include <Graphics/cEntity.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace brenvik
{
	class cEffect;

	namespace Testing
	{
		// Test-only window onto the game's state; defined by the game's tests alone.
		class cParvelleProbe;
	}

	class cParvelle final : public Application::iApplication, private iWorldHost, private iPlayerListener
	{
	public:
		// The menus wired to the game's options host and course change.
		cParvelle();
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
		// A course asked for (RequestCourse): its file read and its meshes made; the world it replaced released.
		void BetweenFrames() override;
		// A rewritten file of the course played asks for it again (--watch).
		void ReactToChangedDataFile(const char* i_path) override;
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
		// Plays data/courses/<i_name>.coursebin, the same course anew or another: the main thread reads it and makes
		// its meshes before a coming frame, then a pass's steps start on it with the run restarted, as R restarts it.
		// A file that cannot be read keeps the course played, with its reader's line. Records are kept for the
		// course the program started with alone: another one is played without them. Application-loop thread while
		// the loop runs.
		void RequestCourse(const char* i_name);
		// Keeps the course's records in the data home i_dataHome (its courses/<course>/, made on first need),
		// moving records of before courses there; without a call (or with null) nothing is read or written. Main
		// thread, before Initialize.
		void UseRecords(const char* i_dataHome) { m_records->Use(i_dataHome); }
		// The program starts at the title (i_version in its corner) and Escape opens the pause menu in a run. Main
		// thread, before Initialize.
		void StartAtTitle(const std::string& i_version) { m_menus.StartAtTitle(i_version); }
		// The menus, for what feeds them (the pointer, the course request) and what reads them.
		cMenus& GetMenus() { return m_menus; }
		const cMenus& GetMenus() const { return m_menus; }
		// Each goal line also goes to standard output. Main thread, before Initialize.
		void EchoGoalLines(bool i_isEchoing) { m_run.EchoGoalLines(i_isEchoing); }
		// The best run on record (time, splits) for what shows it; null while there is none. Application-loop
		// thread while the loop runs.
		const sRecord* GetRecord() const { return m_records->Get(); }
		// Runs that reached the goal in this program run. Main thread once the loop has ended.
		uint32_t GetGoalCount() const { return m_run.GetGoalCount(); }

		// The effect of a tint, shared by every entity that shows it.
		cEffect* GetEffect(eTint i_tint) const { return m_effects[static_cast<size_t>(i_tint)]; }

		// The course played, as its file holds it: loaded in Initialize, replaced by a course change. Application-loop
		// thread while the loop runs.
		const sCourse& GetCourse() const { return m_world->GetCourse(); }

	private:
		friend class Testing::cParvelleProbe;
		// The menus pause, restart and resume the run through the game's own calls.
		friend class cMenus;

		cOutcome LoadEffects();
		cOutcome FindCollisionLayers();
		cOutcome LoadStateMachines();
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

		// The player's part of a step before the collision update, and the run timer it starts and advances.
		void MovePlayer(float i_secondCount);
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

		// iWorldHost: the tints' effects and PlaySound, PlaySoundAt.
		cEffect* GetTintEffect(eTint i_tint) const override { return GetEffect(i_tint); }
		void PlayWorldSound(eSound i_sound) const override { PlaySound(i_sound); }
		void PlayWorldSoundAt(eSound i_sound, const Math::sVec3& i_position) const override
		{
			PlaySoundAt(i_sound, i_position);
		}
		// iPlayerListener: what the player's contacts mean to the world and the run.
		void OnPlayerLanded(const cCollider& i_other) override;
		void OnPlayerTouchedTrigger(const cCollider& i_other) override;
		void OnPlayerTouchedCheckpoint(const cCollider& i_other) override;
		void OnPlayerTouchedGoal() override;
		void OnPlayerRespawned() override { CountFall(); }

		// The course change's part of ApplyInputAfterSteps: a world made ready takes the old one's place.
		void SwapInReadyCourse();
		// The worlds of a course change not swapped in or not yet released, once the loop has ended.
		void DropCourseChange();
		// Course i_name's records read from the data home the records are kept in, with its best run in o_best;
		// null when none are kept or they cannot be. Main thread, beside the loop.
		std::unique_ptr<cRecords> StartCourseRecords(
			const std::string& i_name, const sCourse& i_course, sRunSplits& o_best, bool& o_hasBest) const;

		// The run: the first touch of a checkpoint in a run makes it the respawn point.
		void ActivateCheckpoint(cCheckpoint& io_checkpoint);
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

		std::string m_courseName = "rooftops";
		cEffect* m_effects[TintCount] = {};
		Audio::tSoundId m_sounds[SoundCount] = {};
		cPlayer::sKind m_playerKind;
		cCourseWorld::sObjectKinds m_objectKinds;
		cPlayer::sLayers m_layers;
		cPlayer m_player;
		// Replaced whole by a course change; colliders and callbacks point into it.
		std::unique_ptr<cCourseWorld> m_world = std::make_unique<cCourseWorld>();
		Application::cActionMap m_actions;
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
		// Replaced whole when the course changes to another, whose records are read on the main thread.
		std::unique_ptr<cRecords> m_records = std::make_unique<cRecords>();

		// A course change, handed from the loop thread (which asks and swaps) to the main thread (which reads the file,
		// makes the new world's meshes and releases the old world's) and back, under the lock.
		struct sCourseChange
		{
			std::mutex lock;
			// Asked for, not yet read; empty for none.
			std::string requested;
			// The course played, as the watch compares with.
			std::string played;
			// Meshes made, for the loop to give colliders and machines and swap in.
			std::unique_ptr<cCourseWorld> ready;
			std::atomic<bool> isReady = false;
			// Swapped out or refused, bodies released, for the main thread to release.
			std::unique_ptr<cCourseWorld> retired;
			// The data home records are kept in ("" for none), set before the loop: a course of another name has
			// its records read with its world, and its best run to compare with.
			std::string dataHome;
			std::unique_ptr<cRecords> readyRecords;
			sRunSplits readyBest;
			bool hasReadyBest = false;
			// The records of a course played no more, for the main thread to stop.
			std::unique_ptr<cRecords> retiredRecords;
		};
		sCourseChange m_courseChange;
		cOptionsHost m_optionsHost{m_actions};
		cMenus m_menus{*this};
	};
}
