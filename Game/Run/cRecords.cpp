#include "cRecords.h"

#include "CourseRecordsFolder.h"
#include "RecordsFile.h"

#include <Application/DeterministicRun.h>
#include <Platform/Log.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace brenvik
{
	namespace
	{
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

	void cRecords::Use(const char* const i_dataHome)
	{
		m_isKeeping = i_dataHome != nullptr;
		m_dataHome = i_dataHome ? i_dataHome : "";
	}

	cOutcome cRecords::Start(
		const std::string& i_courseName, const sRunSplits& i_splits, sRunSplits& o_bestRun, bool& o_hasBest)
	{
		o_hasBest = false;
		if (!m_isKeeping)
		{
			return Outcomes::Success;
		}
		CourseRecordsFolder::MoveOldRecords(m_dataHome);
		// A split for each checkpoint but the start's.
		m_record.splitCount = i_splits.checkpointCount - 1;
		m_keeper.SetFolder(CourseRecordsFolder::Of(m_dataHome, i_courseName), m_record.splitCount);
		// Read aside: a file refused halfway must leave nothing of it, its split count least of all, in what is
		// kept next.
		sRecord onFile;
		m_hasRecord = m_keeper.Load(onFile);
		if (m_hasRecord)
		{
			m_record = std::move(onFile);
		}
		m_isGhostShown = !m_hasRecord || m_record.isGhostShown;
		if (m_hasRecord)
		{
			Log::Write(
				"Parvelle: best time on record: %.2f s (%s)", static_cast<double>(m_record.bestTime), m_record.date);
			o_bestRun = sRunSplits::ForCourse(i_splits.checkpointCount);
			std::copy_n(m_record.splits.begin(), m_record.splitCount, o_bestRun.checkpointTimes.begin() + 1);
			o_bestRun.goalTime = m_record.bestTime;
			o_bestRun.isFinished = true;
			o_hasBest = true;
		}
		// No step may allocate: a trace of the longest run kept has its room already.
		m_runTrace.reserve(LargestTraceCount);
		m_record.trace.reserve(LargestTraceCount);
		// The best run's replay is the keys of the whole program run.
		if (!Application::DeterministicRun::IsRecording())
		{
			Application::DeterministicRun::StartRecording(nullptr);
		}
		return m_keeper.Start();
	}

	void cRecords::Stop()
	{
		m_keeper.Stop();
	}

	bool cRecords::StopKeeping()
	{
		const bool wasKeeping = m_isKeeping;
		m_isKeeping = false;
		m_hasRecord = false;
		return wasKeeping;
	}

	void cRecords::Trace(const float i_x, const float i_y)
	{
		if (m_isKeeping && m_runTrace.size() < LargestTraceCount)
		{
			m_runTrace.push_back({i_x, i_y});
		}
	}

	void cRecords::Keep(
		const float i_time, const sRunSplits& i_splits, const uint64_t i_lastStep, const uint64_t i_firstStep)
	{
		if (!m_isKeeping)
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
			std::copy_n(i_splits.checkpointTimes.begin() + 1, m_record.splitCount, m_record.splits.begin());
			m_record.trace = m_runTrace;
			WriteToday(m_record.date);
			m_hasRecord = true;
		}
		m_record.isGhostShown = m_isGhostShown;
		m_keeper.Keep(m_record, isNewBest, i_lastStep, i_firstStep);
	}

	void cRecords::ToggleGhost(const uint64_t i_step)
	{
		m_isGhostShown = !m_isGhostShown;
		m_record.isGhostShown = m_isGhostShown;
		if (m_hasRecord)
		{
			m_keeper.Keep(m_record, false, i_step);
		}
	}

	bool cRecords::FindGhost(const uint32_t i_runStepCount, sTracePoint& o_place) const
	{
		if (!m_hasRecord || !m_isGhostShown || m_record.trace.empty())
		{
			return false;
		}
		// Where the best run was after as many steps as this run has taken.
		const size_t index = std::min<size_t>(i_runStepCount > 0 ? i_runStepCount - 1 : 0, m_record.trace.size() - 1);
		o_place = m_record.trace[index];
		return true;
	}
}
