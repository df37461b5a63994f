#include "iApplication.h"

#include "Clock.h"
#include "DebugViews.h"
#include "DeterministicRun.h"
#include "LiveReload.h"
#include "MainWindow.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>
#include <Platform/UserMessage.h>

namespace brenvik::Application
{
	namespace
	{
		constexpr uint32_t MaxStepsPerPass = 5;
		constexpr uint32_t FrameWaitMilliseconds = 250;
		// With nothing drawn, only every so many passes hand a frame over: enough to keep the main thread's pump
		// turning, few enough that the hand-off does not set the pace.
		constexpr uint64_t UndrawnPassesPerFrame = 256;
	}

	void iApplication::LoopThreadMain(void* const io_application)
	{
		static_cast<iApplication*>(io_application)->RunApplicationLoop();
	}

	void iApplication::RunApplicationLoop()
	{
		uint64_t previousTickCount = Clock::ReadCounter();
		m_latestTickCount = previousTickCount;
		const float stepPeriod = GetSimulationStepPeriod();
		DeterministicRun::BeginLoop(stepPeriod);
		const double ticksPerSecond = static_cast<double>(Clock::s_ticksPerSecond);
		const auto stepTickCount = static_cast<uint64_t>(static_cast<double>(stepPeriod) * ticksPerSecond + 0.5);
		const auto maxElapsedTickCount = static_cast<uint64_t>(ticksPerSecond * 0.5 + 0.5);
		uint64_t unsimulatedTickCount = 0;
		uint64_t totalElapsedTickCount = 0;
		uint64_t stepsDone = 0;
		// A replay's steps count the passes that stood still at time scale 0 as well, so that its keys go on.
		uint64_t pausedPasses = 0;
		uint64_t passCount = 0;
		if (m_isExitRequested)
		{
			return;
		}
		for (;;)
		{
			if (DeterministicRun::BeginPass(stepsDone + pausedPasses))
			{
				RequestExit(0);
			}
			// Before the pass's steps, so that no step sees half of a reloaded asset.
			LiveReload::ReloadOnLoopThread();
			const uint64_t tickCount = Clock::ReadCounter();
			m_latestTickCount = tickCount;
			uint64_t elapsedTickCount = tickCount - previousTickCount;
			previousTickCount = tickCount;
			if (elapsedTickCount > maxElapsedTickCount)
			{
				elapsedTickCount = maxElapsedTickCount;
			}
			totalElapsedTickCount += elapsedTickCount;
			const float timeScale = m_timeScale;
			const auto scaledTickCount = static_cast<uint64_t>(static_cast<float>(elapsedTickCount) * timeScale);

			AdvanceByFrameTime(Clock::ConvertTicksToSeconds(elapsedTickCount));
			ReactToInput();

			unsimulatedTickCount += scaledTickCount;
			uint32_t stepCount = 0;
			for (; unsimulatedTickCount >= stepTickCount && stepCount < MaxStepsPerPass; ++stepCount)
			{
				StepSimulation(stepPeriod);
				m_simulationTickCount += stepTickCount;
				unsimulatedTickCount -= stepTickCount;
			}
			stepsDone += stepCount;

			// The pass's keys act on the steps that follow; a recording counts paused passes too.
			const auto applyInput = [&]
			{
				if (stepCount > 0)
				{
					ApplyInputAfterSteps();
					DeterministicRun::EndSteps(stepsDone + pausedPasses);
				}
				else if (timeScale == 0.0f)
				{
					++pausedPasses;
					DeterministicRun::EndSteps(stepsDone + pausedPasses);
				}
			};
			++passCount;
			if (!Renderer::IsDrawing() && !m_isExitRequested && passCount % UndrawnPassesPerFrame != 0)
			{
				applyInput();
				continue;
			}
			cOutcome waited = Renderer::s_frameMayBeFilled.Wait(FrameWaitMilliseconds);
			while (waited == Outcomes::TimedOut && !m_isExitRequested)
			{
				waited = Renderer::s_frameMayBeFilled.Wait(FrameWaitMilliseconds);
			}
			if (!waited)
			{
				if (m_isExitRequested)
				{
					return;
				}
				Log::WriteError("Failed to wait for graphics data for a new frame to be submittable");
				UserMessage::Show(
					"Something unexpected went wrong and rendering can't continue (the application will now exit)");
				// The main thread may be waiting for a frame that will not come: bring it back to
				// its pump, where the close request ends the program as the user's close would.
				PostCloseRequest();
				Renderer::AbandonFrameWait();
				return;
			}

			// Read once the renderer has handed the record over, right after the main thread's last
			// pump: a key pressed while this pass waited still reaches the next step.
			applyInput();
			const float systemSeconds = Clock::ConvertTicksToSeconds(totalElapsedTickCount);
			const float secondsSinceLastStep = Clock::ConvertTicksToSeconds(unsimulatedTickCount);
			SubmitRenderData(systemSeconds, secondsSinceLastStep);
			Renderer::sFrameData& frame = *Renderer::s_frameBeingFilled;
			DebugViews::Submit(frame, secondsSinceLastStep);
			frame.perFrame.systemSeconds = systemSeconds;
			frame.perFrame.simulationSeconds =
				Clock::ConvertTicksToSeconds(m_simulationTickCount + unsimulatedTickCount);
			Renderer::s_frameIsFilled.Set();
			// The lines of a pass reach the file within the pass, not whenever the stream's buffer fills.
			Log::Flush();

			if (m_isExitRequested)
			{
				return;
			}
		}
	}
}
