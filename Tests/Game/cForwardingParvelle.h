// cForwardingParvelle: the game run by the framework as the program runs it, every call passed
// to the game it holds, for the in-process runs that watch a step (they override StepSimulation
// and pass it on). Called by the framework's threads as iApplication says.
#pragma once

#include <Application/iApplication.h>
#include <cParvelle.h>

#include <cstdint>

namespace brenvik::Testing
{
	class cForwardingParvelle : public Application::iApplication
	{
	public:
		void GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const override
		{
			m_game.GetDesiredResolution(o_width, o_height);
		}
		float GetSimulationStepPeriod() const override { return m_game.GetSimulationStepPeriod(); }
		void ReactToInput() override { m_game.ReactToInput(); }
		void ApplyInputAfterSteps() override { m_game.ApplyInputAfterSteps(); }
		void StepSimulation(const float i_secondCount) override { m_game.StepSimulation(i_secondCount); }
		void SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep) override
		{
			m_game.SubmitRenderData(i_elapsedSeconds, i_secondsSinceLastStep);
		}
		void BetweenFrames() override { m_game.BetweenFrames(); }
		void ReactToChangedDataFile(const char* const i_path) override { m_game.ReactToChangedDataFile(i_path); }
		cOutcome Initialize() override { return m_game.Initialize(); }
		cOutcome CleanUp() override { return m_game.CleanUp(); }
		const char* GetWindowTitle() const override { return m_game.GetWindowTitle(); }
		const char* GetWindowClassLabel() const override { return m_game.GetWindowClassLabel(); }

	protected:
		cParvelle m_game;
	};
}
