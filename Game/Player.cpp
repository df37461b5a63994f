// The game's side of the player: its keys, the jump assist from the settings, the run timer its
// moves start, and what its contacts mean to the course and the run.
#include "cParvelle.h"

#include <Application/DeterministicRun.h>
#include <Application/Settings.h>
#include <Collision/cCollider.h>
#include <Platform/Log.h>

#include <cmath>

namespace brenvik
{
	namespace
	{
		constexpr float JumpAssistSeconds = 0.1f;
	}

	cOutcome cParvelle::CreatePlayer()
	{
		return m_player.Create(m_playerKind, m_layers, m_world->GetStart(), *this, *this);
	}

	void cParvelle::ApplyInputAfterSteps()
	{
		SwapInReadyCourse();
		if (m_menus.IsShowing())
		{
			return;
		}
		ReadRunAndJumpKeys();
		if (WasActionPressed(eAction::Restart))
		{
			Log::Write("Parvelle: the run was restarted");
			RestartRun();
		}
		// Only the mixer hears it: the simulation runs the same muted or not.
		if (WasActionPressed(eAction::Mute))
		{
			ToggleMute();
		}
		ToggleGhost();
	}

	void cParvelle::ReadRunAndJumpKeys()
	{
		float run = 0.0f;
		if (IsActionDown(eAction::Left))
		{
			run -= 1.0f;
		}
		if (IsActionDown(eAction::Right))
		{
			run += 1.0f;
		}
		const bool isJumpPressed = WasActionPressed(eAction::Jump);
		m_player.ReadInput(run, IsActionDown(eAction::Jump), isJumpPressed);
	}

	void cParvelle::ReadJumpAssist()
	{
		// A replay plays with the assist it was recorded with.
		const bool isOn =
			Application::DeterministicRun::PinBool("jumpAssist", Settings::GetBool("jumpAssist", false), false);
		SetJumpAssist(isOn);
	}

	void cParvelle::SetJumpAssist(const bool i_isOn)
	{
		// Counted in steps so that a replay runs the same on any machine.
		m_player.SetJumpAssistSteps(
			i_isOn ? static_cast<uint32_t>(std::lround(JumpAssistSeconds / GetSimulationStepPeriod())) : 0);
	}

	void cParvelle::MovePlayer(const float i_secondCount)
	{
		if (!m_run.IsTimerRunning() && m_player.IsStartingRun())
		{
			m_run.StartTimer();
			m_hasRunStarted = true;
		}
		m_player.Move(i_secondCount);
		m_run.Advance(i_secondCount);
	}

	void cParvelle::OnPlayerLanded(const cCollider& i_other)
	{
		// A standing world takes no landing: the one a restart's step still sees would shake the
		// platform at the new run's first key.
		if (IsWorldRunning())
		{
			m_world->Land(i_other.userData);
		}
	}

	void cParvelle::OnPlayerTouchedTrigger(const cCollider& i_other)
	{
		m_world->TouchTrigger(i_other.userData);
	}

	void cParvelle::OnPlayerTouchedCheckpoint(const cCollider& i_other)
	{
		if (cCheckpoint* const checkpoint = m_world->FindCheckpoint(i_other.userData); checkpoint != nullptr)
		{
			ActivateCheckpoint(*checkpoint);
		}
	}

	void cParvelle::OnPlayerTouchedGoal()
	{
		// Only a timed run finishes: touched with a restart's respawn still to come, the goal would end the
		// new run at 0 s.
		m_run.TouchGoal();
	}
}
