// The run's wiring into the world: a checkpoint's touch, a restart, a fall and the goal, each told
// to the run, the screen, the records and the sounds. The run timer itself advances in the player's
// step.
#include "cParvelle.h"

#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Platform/Log.h>

namespace brenvik
{
	namespace
	{
		// From a marker's centre down to its foot, then up onto the roof it stands on.
		constexpr float MarkerHalfHeight = 1.0f;
		constexpr float PlayerHalfHeight = 0.5f;
		constexpr float RespawnClearance = 0.1f;
	}

	void cParvelle::ActivateCheckpoint(cCheckpoint& io_checkpoint)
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
			m_run.ReachCheckpoint(io_checkpoint.index);
			m_hud.ShowSplit(io_checkpoint.index, m_run.GetTime(), m_run.GetBestRun(), m_stepCount);
			PlaySound(eSound::Checkpoint);
		}
	}

	void cParvelle::RestartRun()
	{
		// The session's keys after this step make the new run.
		m_run.Restart(Application::DeterministicRun::GetStepNumber());
		m_records->ClearTrace();
		const std::span<cCheckpoint> checkpoints = m_world->GetCheckpoints();
		for (cCheckpoint& checkpoint : checkpoints)
		{
			checkpoint.isReached = false;
			checkpoint.entity.SetEffect(GetEffect(eTint::CheckpointInactive));
		}
		ActivateCheckpoint(checkpoints[0]);
		// The player goes back through Respawning, which the run does not count as a fall.
		m_player.Restart(m_world->GetStart());
		if (m_isFairRestarts)
		{
			ResetWorld();
			StopWorldSounds();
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
		m_world->Reset();
	}

	bool cParvelle::IsWorldRunning() const
	{
		return !m_isFairRestarts || m_run.IsTimerRunning();
	}

	void cParvelle::CountFall()
	{
		m_run.CountFall();
	}

	void cParvelle::HandleGoal()
	{
		cRun::sFinish finish;
		if (!m_run.Finish(finish))
		{
			return;
		}
		m_hud.ShowGoal(finish, m_stepCount);
		m_menus.ShowResults();
		PlaySound(finish.isShownBest ? eSound::NewBest : eSound::Goal);
		// A finished run is what a player least wants to lose to a crash.
		Log::Flush();
		// Cut where this step stands in the session's keys, which count paused passes as steps. A fair run
		// replays alone from its restart; in a continuous world the run needs every step before it.
		m_records->Keep(finish.time, m_run.GetSplits(), Application::DeterministicRun::GetStepNumber(),
			m_isFairRestarts ? m_run.GetStartStep() : 0);
		RestartRun();
	}

	cOutcome cParvelle::StartRecords()
	{
		sRunSplits best;
		bool hasBest = false;
		const cOutcome outcome = m_records->Start(m_courseName, m_run.GetSplits(), best, hasBest);
		if (hasBest)
		{
			SetBestRun(best);
		}
		return outcome;
	}

	void cParvelle::ToggleGhost()
	{
		if (WasActionPressed(eAction::Ghost))
		{
			m_records->ToggleGhost(m_stepCount);
		}
	}
}
