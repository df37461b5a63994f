#include "iApplication.h"

#include "Clock.h"
#include "DebugViews.h"
#include "DeterministicRun.h"
#include "LiveReload.h"
#include "MainWindow.h"

#include <Graphics/Renderer.h>
#include <Platform/Log.h>
#include <Platform/UserMessage.h>

#include <algorithm>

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
		if (m_isExitRequested)
		{
			return;
		}
		uint64_t unsimulatedTickCount = 0;
		uint64_t totalElapsedTickCount = 0;
		uint64_t stepsDone = 0;
		// A replay's steps count the passes that stood still at time scale 0 as well, so that its keys go on.
		uint64_t pausedPasses = 0;
		uint64_t passCount = 0;
		// Keys act from the step after the one they follow. They are read as late as that allows:
		// right before the next step, in the pass that runs it (or in the first paused pass, which
		// a recording counts as a step). A replay follows the same order with the keys a live run
		// recorded there, so that whatever reads them, before or in a step, sees what it saw live.
		bool isInputDue = false;
		const auto applyDueInput = [&]
		{
			if (isInputDue)
			{
				isInputDue = false;
				ApplyInputAfterSteps();
				DeterministicRun::EndSteps(stepsDone + pausedPasses);
			}
		};
		// The keys of the steps already run are read before the loop ends, as a pass that
		// read them right after its steps would have, so that a recording keeps those steps.
		const auto applyFinalInput = [&]
		{
			DeterministicRun::ReplayThrough(stepsDone + pausedPasses);
			applyDueInput();
		};
		for (;;)
		{
			++passCount;
			// A pass that hands a record over waits for it first, so that the keys it reads and the
			// steps it runs are as fresh as the main thread's last pump, and its record is drawn at once.
			bool hasRecord = false;
			if (Renderer::IsDrawing() || passCount % UndrawnPassesPerFrame == 0)
			{
				const bool mayFill = WaitForRecord();
				// A request that came during the wait (the window closed) ends the loop before the
				// new pass steps or submits anything.
				if (m_isExitRequested)
				{
					applyFinalInput();
					return;
				}
				if (!mayFill)
				{
					return;
				}
				hasRecord = true;
			}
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
			unsimulatedTickCount += static_cast<uint64_t>(static_cast<float>(elapsedTickCount) * timeScale);
			const auto stepCount =
				static_cast<uint32_t>(std::min<uint64_t>(unsimulatedTickCount / stepTickCount, MaxStepsPerPass));

			const bool isPausedPass = stepCount == 0 && timeScale == 0.0f;
			if (isPausedPass)
			{
				// A paused pass's keys are recorded at its end, as the step it counts for.
				DeterministicRun::ReplayThrough(stepsDone + pausedPasses + 1);
				DeterministicRun::BeginStep(stepsDone + pausedPasses + 1);
			}
			AdvanceByFrameTime(Clock::ConvertTicksToSeconds(elapsedTickCount));
			ReactToInput();

			if (stepCount > 0 || isPausedPass)
			{
				applyDueInput();
			}
			for (uint32_t step = 0; step < stepCount; ++step)
			{
				DeterministicRun::BeginStep(stepsDone + pausedPasses + step + 1);
				StepSimulation(stepPeriod);
				m_simulationTickCount += stepTickCount;
				unsimulatedTickCount -= stepTickCount;
			}
			stepsDone += stepCount;
			isInputDue = isInputDue || stepCount > 0;
			// Read once, so that the last pass both reads the keys of its steps before its record and
			// hands that record over; a later request ends the next pass.
			const bool isLastPass = m_isExitRequested;
			if (isLastPass)
			{
				applyFinalInput();
			}
			if (isPausedPass)
			{
				++pausedPasses;
				DeterministicRun::EndSteps(stepsDone + pausedPasses);
			}

			if (!hasRecord)
			{
				// The pass that ends the loop still hands a record over.
				if (!isLastPass)
				{
					continue;
				}
				if (!WaitForRecord())
				{
					return;
				}
			}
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

			if (isLastPass)
			{
				return;
			}
		}
	}

	bool iApplication::WaitForRecord()
	{
		cOutcome waited = Renderer::s_frameMayBeFilled.Wait(FrameWaitMilliseconds);
		while (waited == Outcomes::TimedOut && !m_isExitRequested)
		{
			waited = Renderer::s_frameMayBeFilled.Wait(FrameWaitMilliseconds);
		}
		if (waited)
		{
			return true;
		}
		if (m_isExitRequested)
		{
			return false;
		}
		Log::WriteError("Failed to wait for graphics data for a new frame to be submittable");
		UserMessage::Show(
			"Something unexpected went wrong and rendering can't continue (the application will now exit)");
		// The main thread may be waiting for a frame that will not come: bring it back to
		// its pump, where the close request ends the program as the user's close would.
		PostCloseRequest();
		Renderer::AbandonFrameWait();
		return false;
	}
}
