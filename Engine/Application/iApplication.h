// iApplication: the application framework around the one object of a program.
//
// The framework opens the log, starts the clock, makes the main window and the renderer, runs
// the application's Initialize, then starts the application-loop thread, which steps the
// simulation at a fixed period and hands one frame per pass to the renderer. The main thread
// pumps window events and draws frames until the main window is gone, then StopFramework
// releases everything in reverse. Game timing comes from steps, not the wall clock.
//
// Threads: StartFramework, StopFramework, Initialize, CleanUp, BetweenFrames, ReactToChangedDataFile
// and the window's functions (GetDesiredResolution, GetWindowTitle, GetWindowClassLabel and the
// two icon functions) run on the main thread; GetSimulationStepPeriod, ReactToInput, AdvanceByFrameTime,
// ApplyInputAfterSteps, StepSimulation and SubmitRenderData run only on the application-loop
// thread.
#pragma once

#include <Platform/cOutcome.h>
#include <Platform/cWorkerThread.h>
#include <Platform/tWindowHandle.h>

#include <atomic>
#include <cstdint>

namespace brenvik::Application
{
	struct sRunOptions;

	class iApplication
	{
	public:
		struct sStartupArguments
		{
			// Carries no meaning on this platform; kept so that start-up reads as on every other.
			void* instance = nullptr;
			// Nothing reads it.
			const char* commandLine = nullptr;
			int32_t showCommand = 0;
		};

		virtual ~iApplication() = 0;

		// Asked while the main window is made, as are GetWindowTitle, GetWindowClassLabel and the icons.
		virtual void GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const;
		virtual float GetSimulationStepPeriod() const;
		virtual void ReactToInput() {}
		// Receives real (clamped, unscaled) seconds, even with a time scale of 0.
		virtual void AdvanceByFrameTime(float i_elapsedSeconds) { (void)i_elapsedSeconds; }
		// Runs once after each pass in which at least one step ran, as late as the next step
		// allows: right before the steps of the next pass that runs any (after its wait for a
		// record and its ReactToInput), or in the first paused pass before that; a replay runs it
		// at the same points. In the pass that ends the loop it runs right after the steps, before
		// SubmitRenderData, and a loop ended during its wait for a record runs it before it returns.
		virtual void ApplyInputAfterSteps() {}
		// Always receives the step period, never a variable time.
		virtual void StepSimulation(float i_secondCount) { (void)i_secondCount; }
		// Fills the record Renderer::s_frameBeingFilled points to.
		virtual void SubmitRenderData(float i_elapsedSeconds, float i_secondsSinceLastStep)
		{
			(void)i_elapsedSeconds;
			(void)i_secondsSinceLastStep;
		}
		// Before each frame is drawn while the loop runs, with nothing of the graphics in use: the place for
		// the application's own graphics work then (meshes it makes or releases). Main thread.
		virtual void BetweenFrames() {}
		// With --watch, each file that changed under data/ (its path, "data/..."), after live reload
		// reloaded what it reloads of it; called right before BetweenFrames. Main thread.
		virtual void ReactToChangedDataFile(const char* i_path) { (void)i_path; }
		virtual cOutcome Initialize() = 0;
		// Also runs after a failed or partial Initialize: it must release only what exists.
		virtual cOutcome CleanUp() = 0;
		// Both the name RunGame was given, or "brenvik" for a program that does not start with it.
		virtual const char* GetWindowTitle() const { return m_name; }
		virtual const char* GetWindowClassLabel() const { return m_name; }
		// Null means the system's default application icon.
		virtual const uint16_t* GetLargeIconResource() const { return nullptr; }
		virtual const uint16_t* GetSmallIconResource() const { return nullptr; }

		// Stops at the first failing step and returns its outcome.
		cOutcome StartFramework(const sStartupArguments& i_arguments);
		// Runs every step, also after a failed start-up; returns the first failure. A loop thread
		// that has not ended in time keeps CleanUp and the renderer's release from running.
		cOutcome StopFramework();

		// The body of the application-loop thread; io_application is the iApplication.
		static void LoopThreadMain(void* io_application);
		// Returns when the exit request is seen, or after the renderer can no longer take frames.
		void RunApplicationLoop();

		cOutcome OpenMainWindow(const sStartupArguments& i_arguments);
		// Destroys the window if it still exists and unregisters the class.
		cOutcome CloseMainWindow();

	protected:
		// The exit request: the exit code first, then the close request to the main window
		// (posted, so the loop thread never waits for the main thread), then the flag.
		void RequestExit(int32_t i_exitCode);

		uint64_t m_initializationTickCount = 0;
		uint64_t m_latestTickCount = 0;
		uint64_t m_simulationTickCount = 0;
		Sync::cWorkerThread m_applicationLoopThread;
		float m_timeScale = 1.0f;
		std::atomic<bool> m_isExitRequested = false;
		tWindowHandle m_window = nullptr;
		uint16_t m_windowClassAtom = 0;
		void* m_instance = nullptr;
		int32_t m_processExitCode = 0;
		uint16_t m_clientWidth = 0;
		uint16_t m_clientHeight = 0;

		friend struct sMainWindowAccess;
		friend int RunApplication(iApplication&, const sStartupArguments&, const sRunOptions&);
		friend int RunGame(iApplication&, int, char**, const char*, const char*);

	private:
		// Waits until the renderer lets the loop fill a record; false once the loop must end
		// (the exit was requested, or the wait failed, which it reports).
		bool WaitForRecord();

		const char* m_name = "brenvik";
	};

	// The entry point's work: start-up, the message pump, clean-up. Returns the process's
	// exit code: the one the main window was destroyed with, 1 after a failed start-up, or 2
	// when the options cannot be met (a replay that cannot be read). A loop thread that did not
	// end in time makes it end the process with that code instead of returning.
	int RunApplication(
		iApplication& io_application, const iApplication::sStartupArguments& i_arguments, const sRunOptions& i_options);
	// Without options: exactly the program as a user starts it.
	int RunApplication(iApplication& io_application, const iApplication::sStartupArguments& i_arguments);
}
