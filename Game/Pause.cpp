// Pausing: the loop's time scale goes to 0, so no step runs, the run timer stands and the
// frames still show the world as it stood. Only pause, restart and quit (from the keys or the
// pad) act while paused.
#include "cParvelle.h"

#include <Application/Keyboard.h>
#include <Platform/Log.h>

namespace brenvik
{
	void cParvelle::ReactToPauseKeys()
	{
		const bool isPausePressed = WasActionPressed(eAction::Pause);
		const bool hasLostFocus = Application::Keyboard::TakeFocusLoss();
		if (!m_isPaused)
		{
			if (isPausePressed || hasLostFocus)
			{
				Pause();
			}
			return;
		}
		// No step reads the restart key while paused, so it is read here.
		const bool isRestartPressed = WasActionPressed(eAction::Restart);
		if (isRestartPressed)
		{
			Log::Write("Parvelle: the run was restarted");
			RestartRun();
		}
		if (isRestartPressed || isPausePressed)
		{
			Resume();
		}
	}

	void cParvelle::Pause()
	{
		m_isPaused = true;
		m_timeScale = 0.0f;
		Log::Write("Parvelle: the game was paused");
	}

	void cParvelle::Resume()
	{
		m_isPaused = false;
		m_timeScale = 1.0f;
		Log::Write("Parvelle: the game was resumed");
		// What was pressed while paused does not act; a jump held on resuming counts as pressed then.
		for (const eAction action : {eAction::Jump, eAction::Mute, eAction::Ghost})
		{
			ForgetActionPresses(action);
		}
		if (IsActionDown(eAction::Jump))
		{
			m_player.RequestJump();
		}
		ReadRunAndJumpKeys();
	}
}
