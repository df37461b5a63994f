#include "cRun.h"

#include <Platform/Log.h>

#include <cstdio>

namespace brenvik
{
	void cRun::StartTimer()
	{
		m_isTimerRunning = true;
	}

	void cRun::Advance(const float i_seconds)
	{
		m_hasAnyRunStarted = m_hasAnyRunStarted || m_isTimerRunning;
		if (m_isTimerRunning)
		{
			m_time += i_seconds;
			++m_stepCount;
		}
	}

	void cRun::Restart(const uint64_t i_startStep)
	{
		m_startStep = i_startStep;
		m_time = 0.0f;
		m_stepCount = 0;
		m_isTimerRunning = false;
		m_fallCount = 0;
		m_splits.Reset();
		m_isRestartPending = true;
	}

	void cRun::ReachCheckpoint(const uint32_t i_index)
	{
		m_splits.checkpointTimes[i_index] = m_time;
		Log::Write("Parvelle: checkpoint %u reached at %.2f s", i_index, static_cast<double>(m_time));
	}

	bool cRun::CountFall()
	{
		if (m_isRestartPending)
		{
			m_isRestartPending = false;
			return false;
		}
		++m_fallCount;
		Log::Write("Parvelle: fell at %.2f s (fall %u of this run)", static_cast<double>(m_time), m_fallCount);
		return true;
	}

	bool cRun::Finish(sFinish& o_finish)
	{
		if (!m_hasReachedGoal)
		{
			return false;
		}
		m_hasReachedGoal = false;
		++m_goalCount;
		const float time = m_time;
		// The first finished run sets the best whatever its time, 0 included; after it only a
		// strictly faster run does.
		const bool isNewBest = m_goalCount == 1 || m_bestTime > time;
		if (isNewBest)
		{
			m_bestTime = time;
		}
		// What the screen compares with: the best on record, or this session's when it is faster. The banner and
		// its sound say "new best" against that, as the Best line shows it.
		const bool hadShownBest = m_bestRun.IsFinished();
		m_comparedBestRun = m_bestRun;
		o_finish = {m_goalCount, time, !hadShownBest || time < m_bestRun.goalTime, hadShownBest,
			hadShownBest ? m_bestRun.goalTime : 0.0f};
		if (o_finish.isShownBest)
		{
			m_bestRun = m_splits;
			m_bestRun.goalTime = time;
			m_bestRun.isFinished = true;
		}
		WriteGoalLine(time, isNewBest);
		return true;
	}

	void cRun::WriteGoalLine(const float i_time, const bool i_isNewBest) const
	{
		char line[160];
		std::snprintf(line, sizeof line,
			"Parvelle: run %u reached the goal in %.2f s with %u falls (best time of this session: %.2f s%s)",
			m_goalCount, static_cast<double>(i_time), m_fallCount, static_cast<double>(m_bestTime),
			i_isNewBest ? ", a new best" : "");
		Log::Write("%s", line);
		if (m_isEchoingGoalLines)
		{
			std::puts(line);
		}
	}
}
