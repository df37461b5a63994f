// What lasts between program runs: the record of the best run, its ghost, and the G key that
// shows or hides it. The session's own best time and its log lines are RunProgress's.
#include "cParvelle.h"

#include "Run/CourseRecordsFolder.h"
#include "Run/RecordsFile.h"

#include <Application/DeterministicRun.h>
#include <Platform/Log.h>

#include <algorithm>
#include <ctime>
#include <utility>

namespace brenvik
{
	namespace
	{
		// Behind the player's own body, so the player hides the ghost wherever the two meet.
		constexpr float GhostDepth = -0.8f;

		// Only the application-loop thread asks, so localtime's shared result is safe here.
		void WriteToday(char (&o_date)[11])
		{
			const std::time_t now = std::time(nullptr);
			const std::tm* const local = std::localtime(&now);
			if (!local || std::strftime(o_date, sizeof o_date, "%Y-%m-%d", local) == 0)
			{
				std::snprintf(o_date, sizeof o_date, "1970-01-01");
			}
		}
	}

	void cParvelle::UseRecords(const char* const i_dataHome)
	{
		m_isKeepingRecords = i_dataHome != nullptr;
		m_dataHome = i_dataHome ? i_dataHome : "";
	}

	cOutcome cParvelle::StartRecords()
	{
		if (!m_isKeepingRecords)
		{
			return Outcomes::Success;
		}
		CourseRecordsFolder::MoveOldRecords(m_dataHome);
		// A split for each checkpoint but the start's.
		m_record.splitCount = m_runSplits.checkpointCount - 1;
		m_recordKeeper.SetFolder(CourseRecordsFolder::Of(m_dataHome, m_courseName), m_record.splitCount);
		// Read aside: a file refused halfway must leave nothing of it, its split count least of all, in what is
		// kept next.
		sRecord onFile;
		m_hasRecord = m_recordKeeper.Load(onFile);
		if (m_hasRecord)
		{
			m_record = std::move(onFile);
		}
		m_isGhostShown = !m_hasRecord || m_record.isGhostShown;
		if (m_hasRecord)
		{
			Log::Write(
				"Parvelle: best time on record: %.2f s (%s)", static_cast<double>(m_record.bestTime), m_record.date);
			sRunSplits best = sRunSplits::ForCourse(m_runSplits.checkpointCount);
			std::copy_n(m_record.splits.begin(), m_record.splitCount, best.checkpointTimes.begin() + 1);
			best.goalTime = m_record.bestTime;
			best.isFinished = true;
			SetBestRun(best);
		}
		// No step may allocate: a trace of the longest run kept has its room already.
		m_runTrace.reserve(LargestTraceCount);
		m_record.trace.reserve(LargestTraceCount);
		// The best run's replay is the keys of the whole program run.
		if (!Application::DeterministicRun::IsRecording())
		{
			Application::DeterministicRun::StartRecording(nullptr);
		}
		return m_recordKeeper.Start();
	}

	void cParvelle::StopRecords()
	{
		m_recordKeeper.Stop();
	}

	void cParvelle::TraceRun()
	{
		if (m_isKeepingRecords && m_isRunTimerRunning && m_runTrace.size() < LargestTraceCount)
		{
			m_runTrace.push_back({m_player.entity.position.x, m_player.entity.position.y});
		}
	}

	void cParvelle::KeepRecord(const float i_time)
	{
		if (!m_isKeepingRecords)
		{
			return;
		}
		// Strictly faster only, as for the session's best; a time the records cannot hold is no best.
		const bool isNewBest = RecordsFile::IsKeptTime(i_time) && (!m_hasRecord || i_time < m_record.bestTime);
		m_record.finishedRunCount = RecordsFile::AddRuns(m_record.finishedRunCount, 1);
		if (isNewBest)
		{
			m_record.bestTime = i_time;
			// The start's marker (0) has no split.
			std::copy_n(m_runSplits.checkpointTimes.begin() + 1, m_record.splitCount, m_record.splits.begin());
			m_record.trace = m_runTrace;
			WriteToday(m_record.date);
			m_hasRecord = true;
		}
		m_record.isGhostShown = m_isGhostShown;
		// Cut where this step stands in the session's keys, which count paused passes as steps. A fair run
		// replays alone from its restart; in a continuous world the run needs every step before it.
		m_recordKeeper.Keep(
			m_record, isNewBest, Application::DeterministicRun::GetStepNumber(), m_isFairRestarts ? m_runStartStep : 0);
	}

	void cParvelle::ToggleGhost()
	{
		if (WasActionPressed(eAction::Ghost))
		{
			m_isGhostShown = !m_isGhostShown;
			m_record.isGhostShown = m_isGhostShown;
			if (m_hasRecord)
			{
				m_recordKeeper.Keep(m_record, false, m_stepCount);
			}
		}
	}

	void cParvelle::SubmitGhost(const float i_seconds)
	{
		if (!m_hasRecord || !m_isGhostShown || m_record.trace.empty())
		{
			return;
		}
		// Where the best run was after as many steps as this run has taken; before its first, at its first.
		const size_t index = std::min<size_t>(m_runStepCount > 0 ? m_runStepCount - 1 : 0, m_record.trace.size() - 1);
		sMotionState ghost;
		ghost.position = {m_record.trace[index].x, m_record.trace[index].y, GhostDepth};
		SubmitSilhouette(eSilhouette::Ghost, ghost, i_seconds);
	}
}
