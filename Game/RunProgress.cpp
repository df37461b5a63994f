// A run from start (or restart) to the goal: its timer, checkpoints, falls, the best time, and
// the log lines a player reads afterwards. The run timer itself advances in the player's step.
#include "cParvelle.h"

#include "RunTimeText.h"

#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Platform/Log.h>

#include <algorithm>
#include <cstdio>

namespace brenvik
{
	namespace
	{
		// From a marker's centre down to its foot, then up onto the roof it stands on.
		constexpr float MarkerHalfHeight = 1.0f;
		constexpr float PlayerHalfHeight = 0.5f;
		constexpr float RespawnClearance = 0.1f;
	}

	void cParvelle::ActivateCheckpoint(sCheckpoint& io_checkpoint)
	{
		if (io_checkpoint.isReached)
		{
			return;
		}
		io_checkpoint.isReached = true;
		io_checkpoint.entity.SetEffect(GetEffect(eTint::CheckpointActive));
		const Math::sVec3& marker = io_checkpoint.entity.position;
		m_player.respawnPosition = {
			marker.x, ((marker.y - MarkerHalfHeight) + PlayerHalfHeight) + RespawnClearance, 0.0f};
		if (io_checkpoint.index != 0)
		{
			m_runSplits.checkpointTimes[io_checkpoint.index] = m_runTime;
			const bool hasBest = m_bestRun.IsFinished() && m_bestRun.HasCheckpoint(io_checkpoint.index);
			m_splitNotice = {io_checkpoint.index, m_runTime, hasBest,
				hasBest ? m_bestRun.checkpointTimes[io_checkpoint.index] : 0.0f, m_stepCount + GetNoticeStepCount()};
			PlaySound(eSound::Checkpoint);
			Log::Write(
				"Parvelle: checkpoint %u reached at %.2f s", io_checkpoint.index, static_cast<double>(m_runTime));
		}
	}

	void cParvelle::RestartRun()
	{
		// The session's keys after this step make the new run.
		m_runStartStep = Application::DeterministicRun::GetStepNumber();
		m_runTime = 0.0f;
		m_runStepCount = 0;
		m_runTrace.clear();
		m_isRunTimerRunning = false;
		m_fallCount = 0;
		m_runSplits.Reset();
		for (sCheckpoint& checkpoint : m_checkpoints)
		{
			checkpoint.isReached = false;
			checkpoint.entity.SetEffect(GetEffect(eTint::CheckpointInactive));
		}
		ActivateCheckpoint(m_checkpoints[0]);
		m_player.respawnPosition = m_startPosition;
		// Already respawning, the player takes no new Respawning entry: it is moved here instead.
		if (IsPlayerRespawning())
		{
			m_player.entity.position = m_startPosition;
			m_player.entity.velocity = {};
		}
		// The player goes back through Respawning, which must not count this as a fall.
		m_isRestartPending = true;
		m_player.stateMachine.SetTrigger(m_fellOutIndex);
		if (m_isFairRestarts)
		{
			ResetWorld();
		}
	}

	void cParvelle::ReadFairRestarts()
	{
		// Replays recorded before fair restarts keep the continuous world they were played in.
		m_isFairRestarts =
			Application::DeterministicRun::PinLaterBool("fairRestarts", Settings::GetBool("fairRestarts", true), false);
	}

	void cParvelle::ResetWorld()
	{
		for (sCrumble& crumble : m_crumbles)
		{
			ResetCrumble(crumble);
		}
		for (sMover& mover : m_movers)
		{
			ResetMover(mover);
		}
		for (sGate& gate : m_gates)
		{
			ResetGate(gate);
		}
	}

	bool cParvelle::IsWorldRunning() const
	{
		return !m_isFairRestarts || m_isRunTimerRunning;
	}

	void cParvelle::CountFall()
	{
		if (m_isRestartPending)
		{
			m_isRestartPending = false;
			return;
		}
		++m_fallCount;
		Log::Write("Parvelle: fell at %.2f s (fall %u of this run)", static_cast<double>(m_runTime), m_fallCount);
	}

	void cParvelle::HandleGoal()
	{
		if (!m_hasReachedGoal)
		{
			return;
		}
		m_hasReachedGoal = false;
		++m_goalCount;
		const float time = m_runTime;
		// The first finished run sets the best whatever its time, 0 included; after it only a
		// strictly faster run does.
		const bool isNewBest = m_goalCount == 1 || m_bestTime > time;
		if (isNewBest)
		{
			m_bestTime = time;
		}
		// What the screen compares with: the best on record, or this session's when it is faster. The banner and
		// its sound say "new best" against that, as the Best line shows it.
		const bool hasShownBest = m_bestRun.IsFinished();
		const bool isShownBest = !hasShownBest || time < m_bestRun.goalTime;
		m_goalNotice = {m_goalCount, time, isShownBest, hasShownBest,
			hasShownBest ? RunTimeText::ToLoggedHundredths(time) - RunTimeText::ToLoggedHundredths(m_bestRun.goalTime)
						 : 0,
			m_stepCount + GetNoticeStepCount()};
		m_menus.ShowResults();
		// The banner takes the split's place.
		m_splitNotice.shownUntilStep = 0;
		if (isShownBest)
		{
			m_bestRun = m_runSplits;
			m_bestRun.goalTime = time;
			m_bestRun.isFinished = true;
		}
		char line[160];
		std::snprintf(line, sizeof line,
			"Parvelle: run %u reached the goal in %.2f s with %u falls (best time of this session: %.2f s%s)",
			m_goalCount, static_cast<double>(time), m_fallCount, static_cast<double>(m_bestTime),
			isNewBest ? ", a new best" : "");
		Log::Write("%s", line);
		if (m_isEchoingGoalLines)
		{
			std::puts(line);
		}
		PlaySound(isShownBest ? eSound::NewBest : eSound::Goal);
		// A finished run is what a player least wants to lose to a crash.
		Log::Flush();
		KeepRecord(time);
		RestartRun();
	}
}
