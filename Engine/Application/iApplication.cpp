#include "iApplication.h"

#include "Clock.h"
#include "DebugViews.h"
#include "Display.h"
#include "FrameRateLimit.h"
#include "Fullscreen.h"
#include "LiveReload.h"
#include "MainWindow.h"
#include "RunOptions.h"
#include "Settings.h"

#include <Audio/Audio.h>
#include <Graphics/Renderer.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/Locations.h>
#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/UserMessage.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace brenvik::Application
{
	namespace
	{
		constexpr uint32_t LoopThreadExitLimitMilliseconds = 5000;

		cOutcome InitializeClock()
		{
			uint64_t ticksPerSecond = 0;
			if (!Clock::QueryFrequency(ticksPerSecond))
			{
				Log::Write("%s failed to query performance frequency: %s", Sync::SystemName,
					Os::DescribeSystemError(Os::GetLastSystemError()).c_str());
				return Outcomes::Failure;
			}
			if (ticksPerSecond == 0)
			{
				Log::Write("This hardware doesn't support high resolution performance counters!");
				return Outcomes::Failure;
			}
			Clock::s_ticksPerSecond = ticksPerSecond;
			Log::Write("Initialized time");
			return Outcomes::Success;
		}

		// Sound is never essential: whatever the settings or the device, start-up goes on.
		void StartAudio()
		{
			float volume = Audio::DefaultVolume;
			Settings::GetVolume(volume);
			Audio::SetVolume(volume);
			// Muted by the settings or by --mute: either one mutes.
			bool isMuted = false;
			if (Settings::GetMuted(isMuted).Succeeded() && isMuted)
			{
				Audio::SetMuted(true);
			}
			Audio::Start();
		}

		// Neither setting is essential: without them presenting does not wait, as by default.
		Renderer::sStartParameters ReadPresentationSettings(
			const tWindowHandle i_window, const uint16_t i_width, const uint16_t i_height)
		{
			Renderer::sStartParameters parameters{i_window, i_width, i_height};
			Settings::GetVerticalSync(parameters.isVerticalSyncOn);
			uint32_t frameRateLimit = 0;
			Settings::GetFrameRateLimit(frameRateLimit);
			FrameRateLimit::Set(frameRateLimit);
			if (frameRateLimit != 0)
			{
				Log::Write("The frame rate is limited to %u frames per second", frameRateLimit);
			}
			return parameters;
		}

		// Once the renderer exists, so that it follows the window's new size like any other.
		void StartFullscreenIfAsked(const tWindowHandle i_window)
		{
			bool isFullscreen = false;
			Settings::GetFullscreen(isFullscreen);
			if (isFullscreen)
			{
				Fullscreen::Set(i_window, true);
			}
		}

		// The message pump's state, main thread only: DrawFrame's hand-off pumps too.
		struct sPumpState
		{
			bool hasQuit = false;
			int32_t exitCode = 0;
		} s_pump;

		// Every waiting event, up to the quit.
		void PumpWaitingMessages()
		{
			while (!s_pump.hasQuit && PumpOneMessage(s_pump.hasQuit, s_pump.exitCode))
			{
			}
		}

		// Pumps until the quit of the destroyed main window, drawing whenever no event waits; i_window is the
		// application's, null once it is gone.
		// Returns true early, without a quit, once i_frameLimit frames (if not 0) are drawn.
		bool RunMessagePump(iApplication& io_application, const tWindowHandle& i_window, const uint32_t i_frameLimit)
		{
			do
			{
				if (PumpOneMessage(s_pump.hasQuit, s_pump.exitCode))
				{
					continue;
				}
				// Between two frames: nothing of the graphics is in use.
				LiveReload::ReloadOnMainThread(io_application);
				io_application.BetweenFrames();
				Display::ApplyRequests(i_window);
				Renderer::DrawFrame(&PumpWaitingMessages);
				FrameRateLimit::WaitForNextFrame();
				if (i_frameLimit != 0 && Renderer::GetDrawnFrameCount() >= i_frameLimit)
				{
					return true;
				}
			} while (!s_pump.hasQuit);
			return false;
		}
	}

	iApplication::~iApplication()
	{
		CloseMainWindow();
	}

	void iApplication::GetDesiredResolution(uint16_t& o_width, uint16_t& o_height) const
	{
		o_width = 512;
		o_height = 512;
	}

	float iApplication::GetSimulationStepPeriod() const
	{
		return 1.0f / 15.0f;
	}

	cOutcome iApplication::StartFramework(const sStartupArguments& i_arguments)
	{
		if (const cOutcome outcome = Log::EnsureOpen(); !outcome)
		{
			return outcome;
		}
		if (const cOutcome outcome = InitializeClock(); !outcome)
		{
			return outcome;
		}
		m_initializationTickCount = Clock::ReadCounter();
		if (const cOutcome outcome = OpenMainWindow(i_arguments); !outcome)
		{
			return outcome;
		}
		UserMessage::s_ownerWindow = m_window;
		// After the window, as SDL's audio must not start while its video does; the search for a
		// device then runs beside the renderer's start and the application's.
		Audio::BeginOpening();
		if (const cOutcome outcome = Renderer::Start(ReadPresentationSettings(m_window, m_clientWidth, m_clientHeight));
			!outcome)
		{
			return outcome;
		}
		StartFullscreenIfAsked(m_window);
		if (const cOutcome outcome = Initialize(); !outcome)
		{
			return outcome;
		}
		// Only now has the application read every key of its own.
		Settings::ReportUnreadKeys();
		// Once the application has started, where the device's line has always stood in the log; a
		// start that fails logs nothing of the device.
		StartAudio();
		const cOutcome outcome = m_applicationLoopThread.Start(&iApplication::LoopThreadMain, this);
		if (!outcome)
		{
			Log::WriteError("The application loop thread couldn't be started");
		}
		return outcome;
	}

	cOutcome iApplication::StopFramework()
	{
		cOutcome result = Outcomes::Success;
		LiveReload::Stop();
		m_isExitRequested = true;
		if (m_applicationLoopThread.IsHoldingThread())
		{
			// The renderer takes no more frames: wake the loop's wait for a record at once rather
			// than after its current 250 ms try. Woken, it sees the request and ends before another pass.
			if (Renderer::s_frameMayBeFilled.IsCreated())
			{
				Renderer::s_frameMayBeFilled.Set();
			}
			cOutcome step = m_applicationLoopThread.Join(LoopThreadExitLimitMilliseconds);
			if (step)
			{
				step = m_applicationLoopThread.Close();
			}
			if (step == Outcomes::TimedOut)
			{
				Log::WriteError("The application loop thread didn't exit after waiting %u milliseconds",
					LoopThreadExitLimitMilliseconds);
			}
			MergeOutcome(result, step);
		}
		if (m_applicationLoopThread.IsHoldingThread())
		{
			Log::WriteError("The application's clean-up and the renderer's release are skipped, since the application "
							"loop thread may still be using what they would free; the process ends after the rest of "
							"the clean-up");
		}
		else
		{
			// No frame is filled any more, and the game may free what is watched.
			DebugViews::StopWatching();
			MergeOutcome(result, CleanUp());
			Audio::Stop();
			Renderer::Stop();
			Display::Forget();
		}
		UserMessage::s_ownerWindow = nullptr;
		MergeOutcome(result, CloseMainWindow());
		Log::Close();
		MergeOutcome(result, Log::s_closeOutcome);
		return result;
	}

	void iApplication::RequestExit(const int32_t i_exitCode)
	{
		m_processExitCode = i_exitCode;
		PostCloseRequest();
		m_isExitRequested = true;
	}

	namespace
	{
		// The message says to check the log; an installed program keeps it far from where it started.
		void PrintLogFilePath()
		{
			std::error_code error;
			const std::filesystem::path path =
				std::filesystem::absolute(Locations::ToPath(Locations::LogFile()), error);
			const std::u8string text = (error ? Locations::ToPath(Locations::LogFile()) : path).u8string();
			std::fprintf(stderr, "The log file is %s\n", reinterpret_cast<const char*>(text.c_str()));
		}
	}

	int RunApplication(
		iApplication& io_application, const iApplication::sStartupArguments& i_arguments, const sRunOptions& i_options)
	{
		if (!ApplyRunOptions(i_options))
		{
			return 2;
		}
		// This start's reason alone.
		Log::TakeFirstError();
		if (!io_application.StartFramework(i_arguments))
		{
			const std::string reason = Log::TakeFirstError();
			Log::WriteError("Application initialization failed!");
			UserMessage::Show("Initialization failed! (Check the log file for details.) This program will now exit.");
			if (!reason.empty())
			{
				std::fprintf(stderr, "The first error in the log: %s\n", reason.c_str());
			}
			PrintLogFilePath();
			io_application.StopFramework();
			return 1;
		}
		Log::Write("The application was successfully initialized");
		LiveReload::Start();
		s_pump = {};
		if (RunMessagePump(io_application, io_application.m_window, i_options.frameLimit))
		{
			io_application.RequestExit(0);
			RunMessagePump(io_application, io_application.m_window, 0);
		}
		io_application.StopFramework();
		if (io_application.m_applicationLoopThread.IsHoldingThread())
		{
			// Nor may the process's own ending free it: static destruction would close the events
			// and the log stream under the running thread.
			std::_Exit(s_pump.exitCode);
		}
		FinishRunOptions(i_options);
		return s_pump.exitCode;
	}

	int RunApplication(iApplication& io_application, const iApplication::sStartupArguments& i_arguments)
	{
		return RunApplication(io_application, i_arguments, sRunOptions{});
	}
}
