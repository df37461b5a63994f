/*
 * Drives the game in tests without the framework's loop: SetUp clears the input tables and starts
 * the renderer, InitializeGame starts the game, and Step or PlayReplay then feeds input and runs
 * single steps. The key and pad tables live outside the fixture, so both ends of a test reset
 * them.
 */
#include "GameFixture.h"

#include <Application/DeterministicRun.h>
#include <Application/Gamepad.h>
#include <Application/Settings.h>
#include <Audio/Audio.h>

#include <cstring>

namespace brenvik::Testing
{
	void GameFixture::SetUp()
	{
		Application::Keyboard::Reset();
		Application::Gamepad::Reset();
		RendererFixture::SetUp();
	}

	void GameFixture::TearDown()
	{
		// Submitted items hold references to meshes and effects, so they are given back before the
		// game cleans up.
		Renderer::s_frameBeingFilled->ReleaseItems();
		m_game.CleanUp();
		// The framework stops the audio after the game's clean-up; so must a test.
		Audio::Stop();
		Application::Keyboard::Reset();
		Application::Gamepad::Reset();
		RendererFixture::TearDown();
	}

	void GameFixture::InitializeGame()
	{
		ASSERT_EQ(m_game.Initialize(), Outcomes::Success);
	}

	void GameFixture::Step(const std::initializer_list<Application::Keyboard::eKey> i_keys, const int i_count)
	{
		using Application::Keyboard::eKey;
		// Each key is written, not only the listed ones, so Step({}) after Step({eKey::Right})
		// lets Right go.
		for (size_t key = 0; key < Application::Keyboard::KeyCount; ++key)
		{
			bool isDown = false;
			for (const eKey held : i_keys)
			{
				isDown = isDown || held == static_cast<eKey>(key);
			}
			Application::Keyboard::SetKeyDown(static_cast<eKey>(key), isDown);
		}
		// The loop reads keys after a pass's steps; reading first makes them act on the step that follows.
		for (int i = 0; i < i_count; ++i)
		{
			m_game.ApplyInputAfterSteps();
			m_game.StepSimulation(StepSeconds);
		}
	}

	bool GameFixture::PlayReplay(
		cParvelle& io_game, const std::string& i_text, const std::function<void(uint64_t)>& i_afterStep)
	{
		namespace Run = Application::DeterministicRun;
		std::string problem;
		if (!Run::ParseReplay(i_text, "test.replay", problem))
		{
			ADD_FAILURE() << problem;
			return false;
		}
		Run::BeginLoop(StepSeconds);
		uint64_t stepsDone = 0;
		bool isLastStep = false;
		while (!isLastStep)
		{
			// Read before the step, so the pass marked as last still runs its step. Passes take
			// the steps done, from 0; steps are numbered from 1.
			isLastStep = Run::BeginPass(stepsDone);
			Run::BeginStep(stepsDone + 1);
			io_game.StepSimulation(StepSeconds);
			++stepsDone;
			if (i_afterStep)
			{
				i_afterStep(stepsDone);
			}
			// Unlike in Step, input is read after the step and first acts on the next one.
			Run::ReplayThrough(stepsDone);
			io_game.ApplyInputAfterSteps();
			Run::EndSteps(stepsDone);
		}
		Run::Reset();
		return true;
	}

	void SettingsGameFixture::SetUpWithSettings(const char* const i_settings)
	{
		Settings::ResetForTesting();
		if (i_settings)
		{
			m_directory.WriteFile(Settings::FileName, i_settings);
		}
		GameFixture::SetUp();
		// A fatal assertion in the base SetUp only returns from that function, so it must be
		// checked for here.
		if (!HasFatalFailure())
		{
			InitializeGame();
		}
	}

	void SettingsGameFixture::TearDown()
	{
		GameFixture::TearDown();
		Settings::ResetForTesting();
	}

	bool GameFixture::StepUntilGrounded(const int i_limit)
	{
		// The default 120 steps are two seconds of game time. The state is checked after a step,
		// so even a standing player takes one.
		for (int i = 0; i < i_limit; ++i)
		{
			Step({});
			if (std::strcmp(m_probe.PlayerStateName(), "Grounded") == 0)
			{
				return true;
			}
		}
		return false;
	}
}
