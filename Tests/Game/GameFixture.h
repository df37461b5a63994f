// GameFixture: the game on an offscreen renderer in a directory holding the built data, with
// the keys held as a test scripts them and steps run one at a time as the loop runs them.
#pragma once

#include "cGameDirectory.h"
#include "cParvelleProbe.h"

#include <RendererFixture.h>

#include <Application/Keyboard.h>
#include <cParvelle.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace brenvik::Testing
{
	class GameFixture : public RendererFixture
	{
	protected:
		static constexpr float StepSeconds = 1.0f / 60.0f;

		explicit GameFixture(cGameDirectory::eData i_data = cGameDirectory::eData::Linked) : m_directory(i_data) {}

		void SetUp() override;
		void TearDown() override;

		// Initialize, failing the test if it does not succeed.
		void InitializeGame();
		// Exactly these keys down, then i_count passes of one step each, keys read after each step.
		void Step(std::initializer_list<Application::Keyboard::eKey> i_keys, int i_count = 1);
		// Plays replay text as the loop plays a replay, one step per pass, calling i_afterStep with each step's
		// number; false (and a failed test) if the text is refused.
		static bool PlayReplay(
			cParvelle& io_game, const std::string& i_text, const std::function<void(uint64_t)>& i_afterStep = {});
		// Steps with no key down until the player stands, at most i_limit steps; false if it never does.
		bool StepUntilGrounded(int i_limit = 120);

		cGameDirectory m_directory;
		cParvelle m_game;
		cParvelleProbe m_probe{m_game};
	};

	// GameFixture started as a program started with a settings file, or none, reads it.
	class SettingsGameFixture : public GameFixture
	{
	protected:
		// SetUp with i_settings as settings.ini (null for none), read afresh, then Initialize.
		void SetUpWithSettings(const char* i_settings);
		void TearDown() override;
	};
}
