// cLifecycleApplication: a small application for the framework's life cycle, which ends its run
// after a number of passes, fails its Initialize, or stalls its loop thread as told. Shared by the
// life cycle test and the probe that runs the stall in a process of its own.
#pragma once

#include <Application/iApplication.h>
#include <Application/MainWindow.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brenvik::Testing
{
	class cLifecycleApplication final : public Application::iApplication
	{
	public:
		cOutcome m_initializeOutcome = Outcomes::Success;
		// Passes after which ReactToInput asks to exit with m_exitCode; 0: never.
		int m_exitAfterPasses = 1;
		int32_t m_exitCode = 0;
		// With a stall: the pass that closes the window as the user closes it and then stalls
		// until CleanUp has run (which the framework does only once it has given up waiting
		// for this thread); 0: none.
		int m_stallInPass = 0;

		std::atomic<int> m_passCount = 0;
		bool m_wasInitialized = false;
		std::atomic<bool> m_wasCleanedUp = false;

		void ReactToInput() override
		{
			++m_passCount;
			if (m_passCount == m_exitAfterPasses)
			{
				RequestExit(m_exitCode);
			}
			if (m_passCount == m_stallInPass)
			{
				// This thread will submit no frame: the main thread must not wait for one.
				Application::PostCloseRequest();
				Renderer::AbandonFrameWait();
				const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
				while (!m_wasCleanedUp && std::chrono::steady_clock::now() < giveUp)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(10));
				}
			}
		}
		cOutcome Initialize() override
		{
			m_wasInitialized = true;
			return m_initializeOutcome;
		}
		cOutcome CleanUp() override
		{
			m_wasCleanedUp = true;
			Log::Write("%s", CleanedUpLine);
			return Outcomes::Success;
		}
		static constexpr const char* CleanedUpLine = "The lifecycle test cleaned up";
		const char* GetWindowTitle() const override { return "Lifecycle test"; }
		const char* GetWindowClassLabel() const override { return "Lifecycle test class"; }

		bool HasLoopThread() const { return m_applicationLoopThread.IsHoldingThread(); }
	};
}
