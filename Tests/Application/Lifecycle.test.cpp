// The framework's start-up, run and clean-up with a small application, in SDL's offscreen
// video driver so that no display is needed.
#include "cLifecycleApplication.h"

#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/cUserMessageCapture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace brenvik
{
	namespace
	{
		using Testing::cLifecycleApplication;

		class LifecycleTest : public testing::Test
		{
		protected:
			// The settings are read once per process: an earlier run's would hide this test's settings file.
			LifecycleTest()
			{
				setenv("SDL_VIDEODRIVER", "offscreen", 1);
				Log::Close();
				Settings::ResetForTesting();
			}
			~LifecycleTest() override { Settings::ResetForTesting(); }

			int Run(cLifecycleApplication& io_application) { return Application::RunApplication(io_application, {}); }

			Testing::cScratchDirectory m_directory;
			Testing::cUserMessageCapture m_messages;
		};

		const char* const InitializationFailedText =
			"Initialization failed! (Check the log file for details.) This program will now exit.";
	}

	TEST_F(LifecycleTest, ARunEndsWithTheExitCodeOfTheRequestAndALogThatClosesLast)
	{
		const Testing::cLogCapture log;
		cLifecycleApplication application;
		application.m_exitAfterPasses = 3;
		application.m_exitCode = 7;
		EXPECT_EQ(Run(application), 7);
		EXPECT_TRUE(application.m_wasCleanedUp);
		EXPECT_TRUE(m_messages.GetMessages().empty());
		const std::vector<std::string> lines = log.GetLines();
		ASSERT_FALSE(lines.empty());
		EXPECT_EQ(lines.back(), "Closing log file");
		for (const char* expected : {"Initialized time", "Registered main window class \"Lifecycle test class\"",
				 "Created main window \"Lifecycle test\"", "Set main window resolution to 512 x 512",
				 "The application was successfully initialized", "Unregistered main window class"})
		{
			EXPECT_TRUE(log.HasLine(expected)) << expected;
		}
		// The window was gone before clean-up, so clean-up only unregisters the class.
		EXPECT_FALSE(log.HasLine("Destroyed main window"));
	}

	TEST_F(LifecycleTest, AFailedInitializeStartsNoLoopShowsOneBoxAndStillCleansUp)
	{
		const Testing::cLogCapture log;
		cLifecycleApplication application;
		application.m_initializeOutcome = Outcomes::Failure;
		EXPECT_EQ(Run(application), 1);
		EXPECT_FALSE(application.HasLoopThread());
		EXPECT_EQ(application.m_passCount, 0);
		EXPECT_TRUE(application.m_wasCleanedUp);
		ASSERT_EQ(m_messages.GetMessages().size(), 1u);
		EXPECT_EQ(m_messages.GetMessages()[0].text, InitializationFailedText);
		EXPECT_TRUE(log.HasLine("Application initialization failed!"));
		// The window that existed is destroyed by clean-up, this time.
		EXPECT_TRUE(log.HasLine("Destroyed main window"));
		EXPECT_EQ(log.GetLines().back(), "Closing log file");
	}

	TEST_F(LifecycleTest, ALogThatCannotBeCreatedStopsAtTheFirstStep)
	{
		// A directory where the file should be: not even root can open it.
		std::filesystem::create_directory(Log::FileName);
		cLifecycleApplication application;
		EXPECT_EQ(Run(application), 1);
		EXPECT_FALSE(application.m_wasInitialized);
		EXPECT_TRUE(application.m_wasCleanedUp);
		ASSERT_EQ(m_messages.GetMessages().size(), 1u);
		EXPECT_EQ(m_messages.GetMessages()[0].text, InitializationFailedText);
	}

	TEST_F(LifecycleTest, ALoopThreadThatDoesNotEndInTimeIsReportedAndTheProcessEndsWithoutFreeingWhatItUses)
	{
		// The run ends its process, so it runs in a program of its own (LifecycleStallProbe.cpp says why not a fork).
		EXPECT_EXIT(
			{
				execl(LIFECYCLE_STALL_PROBE_PATH, LIFECYCLE_STALL_PROBE_PATH, m_directory.GetPath().c_str(),
					static_cast<char*>(nullptr));
				std::_Exit(100);
			},
			testing::ExitedWithCode(0), "");
		const std::string log = m_directory.ReadFile(Log::FileName);
		EXPECT_NE(log.find("\nThe application loop thread didn't exit after waiting 5000 milliseconds\n"
						   "The application's clean-up and the renderer's release are skipped, since the application "
						   "loop thread may still be using what they would free; the process ends after the rest of "
						   "the clean-up\n"),
			std::string::npos)
			<< log;
		EXPECT_EQ(log.find(Testing::cLifecycleApplication::CleanedUpLine), std::string::npos) << log;
		EXPECT_TRUE(log.ends_with("\nUnregistered main window class\nClosing log file\n")) << log;
	}

	TEST_F(LifecycleTest, ASettingsResolutionTheSystemCannotMakeAWindowOfFallsBackToTheDefault)
	{
		const Testing::cLogCapture log;
		m_directory.WriteFile("settings.ini", "resolutionWidth = 65535\nresolutionHeight = 300\n");
		cLifecycleApplication application;
		EXPECT_EQ(Run(application), 0);
		EXPECT_TRUE(log.HasLine("The main window can't be made with the user settings' resolution of 65535 x 300, so "
								"it falls back to the default resolution of 512 x 512"));
		EXPECT_TRUE(log.HasLine("Set main window resolution to 512 x 512"));
		EXPECT_TRUE(log.HasLine("The application was successfully initialized"));
	}
}
