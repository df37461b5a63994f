// cRun: one run of the course at a time, from its start (or restart) to the goal: its clock, the
// checkpoints' splits, its falls, and the best finished run the screen compares with; it writes
// the run's log lines. It is not the world: where the player respawns, the checkpoints' look and
// the sounds are cParvelle's, which tells the run what happened. It keeps no records between
// program runs (cRecords does).
//
// Application-loop thread while the loop runs, as the rest of the game's state; setters before
// Initialize on the main thread.
#pragma once

#include "sRunSplits.h"

#include <cstdint>

namespace brenvik
{
	namespace Testing
	{
		class cParvelleProbe;
	}

	class cRun
	{
	public:
		// What a run that reached the goal came to, for the screen and the records.
		struct sFinish
		{
			uint32_t runNumber = 0;
			float time = 0.0f;
			// Against the best the screen showed before this run, not the session's.
			bool isShownBest = false;
			bool hadShownBest = false;
			float shownBestTime = 0.0f;
		};

		// A course of i_checkpointCount checkpoints, the start's included; before the first run.
		void SizeFor(size_t i_checkpointCount) { m_splits = sRunSplits::ForCourse(i_checkpointCount); }
		// Each goal line also goes to standard output.
		void EchoGoalLines(bool i_isEchoing) { m_isEchoingGoalLines = i_isEchoing; }

		// The run's first run or jump key: its clock starts on this step.
		void StartTimer();
		bool IsTimerRunning() const { return m_isTimerRunning; }
		// Set by the first key of any run of the program run, kept through restarts.
		bool HasAnyRunStarted() const { return m_hasAnyRunStarted; }
		// One step of i_seconds on the clock, while it runs.
		void Advance(float i_seconds);
		// A new run from i_startStep (the session's step after which it starts); the next entry into
		// Respawning is the restart's, not a fall.
		void Restart(uint64_t i_startStep);
		// The restart's Respawning was offered to this step alone.
		void EndRestartStep() { m_isRestartPending = false; }
		bool IsRestartPending() const { return m_isRestartPending; }
		// Checkpoint i_index (after the start's) reached now: its split, logged.
		void ReachCheckpoint(uint32_t i_index);
		// An entry into Respawning: counted and logged as a fall, unless it came from a restart. True for a fall.
		bool CountFall();
		// The goal touched in this step: only a timed run finishes.
		void TouchGoal() { m_hasReachedGoal = m_isTimerRunning; }
		// Ends the run that touched the goal in this step, logged, and true; false when none did.
		bool Finish(sFinish& o_finish);

		float GetTime() const { return m_time; }
		// Steps of this run since its clock started.
		uint32_t GetStepCount() const { return m_stepCount; }
		uint64_t GetStartStep() const { return m_startStep; }
		uint32_t GetFallCount() const { return m_fallCount; }
		// Runs that reached the goal in this program run.
		uint32_t GetGoalCount() const { return m_goalCount; }
		// The session's best time; meaningful once a run has finished.
		float GetBestTime() const { return m_bestTime; }
		const sRunSplits& GetSplits() const { return m_splits; }
		// The best finished run the screen compares with, until a faster one replaces it.
		const sRunSplits& GetBestRun() const { return m_bestRun; }
		// The best run the last finished run was compared with, before it took its place.
		const sRunSplits& GetComparedBestRun() const { return m_comparedBestRun; }
		void SetBestRun(const sRunSplits& i_bestRun) { m_bestRun = i_bestRun; }

	private:
		friend class Testing::cParvelleProbe;

		void WriteGoalLine(float i_time, bool i_isNewBest) const;

		float m_time = 0.0f;
		bool m_isTimerRunning = false;
		bool m_hasAnyRunStarted = false;
		// Meaningful once a run has finished (m_goalCount above 0); a best of 0 s is a best.
		float m_bestTime = 0.0f;
		uint32_t m_goalCount = 0;
		uint32_t m_fallCount = 0;
		bool m_isRestartPending = false;
		bool m_hasReachedGoal = false;
		bool m_isEchoingGoalLines = false;
		// The step, as replays count them, after which the current run was restarted; 0 for the program's first.
		uint64_t m_startStep = 0;
		uint32_t m_stepCount = 0;
		// The current run's splits, sized by the course's checkpoints; the best run the screen compares with (the
		// record's, until a faster run).
		sRunSplits m_splits;
		sRunSplits m_bestRun;
		sRunSplits m_comparedBestRun;
	};
}
