// The application loop on its own thread with a scripted clock; the test stands in for the
// renderer by creating the two hand-off events itself.
#include <Application/Clock.h>
#include <Application/DeterministicRun.h>
#include <Application/iApplication.h>
#include <Application/Keyboard.h>
#include <Graphics/Renderer.h>
#include <Platform/cWaitableEvent.h>
#include <Platform/Log.h>
#include <Platform/Os.h>

#include <Support/cLogCapture.h>
#include <Support/cUserMessageCapture.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		// 1/60 s is exactly 1000 of these ticks; half a second is 30000.
		constexpr uint64_t TicksPerSecond = 60000;

		// Counter readings in order: the set-up's, then one per pass; past the end it stands still.
		std::vector<uint64_t> s_readings;
		// Also read by a test while the loop runs.
		std::atomic<size_t> s_nextReading = 0;

		bool QueryScriptedFrequency(uint64_t& o_ticksPerSecond)
		{
			o_ticksPerSecond = TicksPerSecond;
			return true;
		}

		uint64_t ReadScriptedCounter()
		{
			const size_t next = s_nextReading;
			const size_t index = next < s_readings.size() ? next : s_readings.size() - 1;
			s_nextReading = next + 1;
			return s_readings[index];
		}

		constexpr Clock::sSource s_scriptedSource{&QueryScriptedFrequency, &ReadScriptedCounter};

		struct sPass
		{
			float frameSeconds = -1.0f;
			uint32_t stepCount = 0;
			bool appliedInput = false;
			float submittedSystemSeconds = -1.0f;
			float submittedSecondsSinceStep = -1.0f;
			float frameSystemSeconds = -1.0f;
			float frameSimulationSeconds = -1.0f;
		};

		// Records what the loop calls, pass by pass, and asks to exit in the pass given.
		class cRecordingApplication final : public Application::iApplication
		{
		public:
			explicit cRecordingApplication(const size_t i_exitInPass, const float i_timeScale = 1.0f)
				: m_exitInPass(i_exitInPass)
			{
				m_timeScale = i_timeScale;
			}

			float GetSimulationStepPeriod() const override
			{
				++m_periodQuestions;
				return 1.0f / 60.0f;
			}
			void AdvanceByFrameTime(const float i_seconds) override
			{
				m_calls += 'a';
				RecordFrameTimes();
				m_passes.emplace_back();
				m_passes.back().frameSeconds = i_seconds;
			}
			void ReactToInput() override
			{
				m_calls += 'r';
				if (m_passes.size() == m_exitInPass)
				{
					m_isExitRequested = true;
				}
				if (m_passes.size() == m_pauseInPass)
				{
					m_timeScale = 0.0f;
				}
			}
			void StepSimulation(const float i_secondCount) override
			{
				m_calls += 's';
				EXPECT_EQ(i_secondCount, 1.0f / 60.0f);
				++m_passes.back().stepCount;
			}
			void ApplyInputAfterSteps() override
			{
				m_calls += 'i';
				m_passes.back().appliedInput = true;
			}
			void SubmitRenderData(const float i_elapsedSeconds, const float i_secondsSinceLastStep) override
			{
				m_calls += 'u';
				m_passes.back().submittedSystemSeconds = i_elapsedSeconds;
				m_passes.back().submittedSecondsSinceStep = i_secondsSinceLastStep;
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "loop test"; }
			const char* GetWindowClassLabel() const override { return "loop test class"; }

			void RequestExitFromOutside() { m_isExitRequested = true; }
			// The loop on the framework's own thread, as start-up starts it.
			cOutcome StartLoopThread() { return m_applicationLoopThread.Start(&iApplication::LoopThreadMain, this); }

			// The frame times the loop wrote into the record of the previous pass, which nothing
			// has swapped since; called at the start of a pass and once the loop has ended.
			void RecordFrameTimes()
			{
				if (m_passes.empty())
				{
					return;
				}
				m_passes.back().frameSystemSeconds = Renderer::s_frameBeingFilled->perFrame.systemSeconds;
				m_passes.back().frameSimulationSeconds = Renderer::s_frameBeingFilled->perFrame.simulationSeconds;
			}

			std::vector<sPass> m_passes;
			size_t m_exitInPass;
			// The pass whose ReactToInput sets the time scale to 0; 0: none.
			size_t m_pauseInPass = 0;
			// One letter per call: Advance, React, step, Input applied, sUbmit.
			std::string m_calls;
			mutable int m_periodQuestions = 0;
		};

		// Writes an ordinary line in its first pass and, in its second, reads the log file as
		// a crash at that moment would leave it.
		class cLineWritingApplication final : public Application::iApplication
		{
		public:
			static constexpr const char* Line = "A line of the first pass";

			void ReactToInput() override
			{
				if (++m_passCount == 1)
				{
					Log::Write("%s", Line);
					return;
				}
				std::ifstream file(Log::FileName);
				m_fileInSecondPass.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
				m_isExitRequested = true;
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "loop test"; }
			const char* GetWindowClassLabel() const override { return "loop test class"; }

			int m_passCount = 0;
			std::string m_fileInSecondPass;
		};

		// Holds Right down from the passes given (and lets it go at the next), as a player whose
		// presses land between passes; records, step by step, whether the keys it read had Right down.
		class cKeyReadingApplication final : public Application::iApplication
		{
		public:
			cKeyReadingApplication(const size_t i_exitInPass, std::vector<size_t> i_pressInPasses)
				: m_exitInPass(i_exitInPass), m_pressInPasses(std::move(i_pressInPasses))
			{
			}

			float GetSimulationStepPeriod() const override { return 1.0f / 60.0f; }
			void ReactToInput() override
			{
				++m_passCount;
				if (Application::DeterministicRun::IsReplaying())
				{
					return;
				}
				const bool isDown =
					std::find(m_pressInPasses.begin(), m_pressInPasses.end(), m_passCount) != m_pressInPasses.end();
				Application::Keyboard::SetKeyDown(Application::Keyboard::eKey::Right, isDown);
				m_isExitRequested = m_passCount == m_exitInPass;
			}
			void ApplyInputAfterSteps() override
			{
				m_isRightApplied = Application::Keyboard::IsDown(Application::Keyboard::eKey::Right);
			}
			void StepSimulation(float) override { m_stepKeys.push_back(m_isRightApplied); }
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "loop test"; }
			const char* GetWindowClassLabel() const override { return "loop test class"; }

			size_t m_exitInPass;
			std::vector<size_t> m_pressInPasses;
			size_t m_passCount = 0;
			bool m_isRightApplied = false;
			std::vector<bool> m_stepKeys;
		};

		class ApplicationLoopTest : public testing::Test
		{
		protected:
			ApplicationLoopTest()
			{
				Log::EnsureOpen();
				Clock::SetSource(&s_scriptedSource);
				Clock::s_ticksPerSecond = TicksPerSecond;
			}
			~ApplicationLoopTest() override
			{
				Clock::SetSource(nullptr);
				Renderer::s_frameIsFilled.Close();
				Renderer::s_frameMayBeFilled.Close();
			}

			// Runs the loop for i_passCount passes with a renderer that takes every frame at once.
			void RunLoopWithEagerRenderer(
				Application::iApplication& io_application, const size_t i_passCount, std::vector<uint64_t> i_readings)
			{
				s_readings = std::move(i_readings);
				s_nextReading = 0;
				ASSERT_TRUE(Renderer::s_frameIsFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear));
				ASSERT_TRUE(Renderer::s_frameMayBeFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Set));
				std::thread loop([&io_application] { io_application.RunApplicationLoop(); });
				for (size_t pass = 0; pass < i_passCount; ++pass)
				{
					ASSERT_TRUE(Renderer::s_frameIsFilled.Wait(5000));
					ASSERT_TRUE(Renderer::s_frameMayBeFilled.Set());
				}
				loop.join();
			}

			// The same, recording the frame times of each pass when the loop signals it.
			void RunWithEagerRenderer(cRecordingApplication& io_application, std::vector<uint64_t> i_readings)
			{
				RunLoopWithEagerRenderer(io_application, io_application.m_exitInPass, std::move(i_readings));
				io_application.RecordFrameTimes();
			}
		};

		std::vector<uint32_t> StepCounts(const std::vector<sPass>& i_passes)
		{
			std::vector<uint32_t> counts;
			for (const sPass& pass : i_passes)
			{
				counts.push_back(pass.stepCount);
			}
			return counts;
		}
	}

	TEST_F(ApplicationLoopTest, AHalfSecondPassRunsFiveStepsAndTheRestIsWorkedOffLater)
	{
		// The second pass lasts two seconds: it counts only half a second (30 steps' worth).
		cRecordingApplication application(8);
		RunWithEagerRenderer(application, {0, 120000, 120000, 120000, 120000, 120000, 120000, 120000, 120000});
		EXPECT_EQ(StepCounts(application.m_passes), (std::vector<uint32_t>{5, 5, 5, 5, 5, 5, 0, 0}));
		EXPECT_EQ(application.m_passes[0].frameSeconds, 0.5f);
		EXPECT_EQ(application.m_passes[1].frameSeconds, 0.0f);
		EXPECT_EQ(application.m_passes[0].submittedSystemSeconds, 0.5f);
		// Simulation time in the record includes what waits for the next step.
		EXPECT_EQ(application.m_passes[0].frameSimulationSeconds, 0.5f);
		EXPECT_FLOAT_EQ(application.m_passes[0].submittedSecondsSinceStep, 25.0f / 60.0f);
		EXPECT_EQ(application.m_passes[5].submittedSecondsSinceStep, 0.0f);
		// The keys are read before the steps of a pass that follows steps, and not in a pass without any.
		EXPECT_FALSE(application.m_passes[0].appliedInput);
		EXPECT_TRUE(application.m_passes[5].appliedInput);
		EXPECT_FALSE(application.m_passes[6].appliedInput);
	}

	// Live keys act from the step after the one they follow, read as late as that allows: right
	// before the next step, or in the first paused pass; the pass that ends the loop reads them
	// after its steps, before its record.
	TEST_F(ApplicationLoopTest, LiveKeysAreReadRightBeforeTheStepThatFirstUsesThem)
	{
		const struct
		{
			size_t exitInPass;
			size_t pauseInPass;
			std::vector<uint64_t> readings;
			const char* calls;
		} cases[] = {
			{4, 0, {0, 1000, 1400, 2000, 3000},
				"arsu"
				"aru"
				"arisu"
				"arisiu"},
			{3, 2, {0, 1000, 2000, 3000},
				"arsu"
				"arisu"
				"ariu"},
		};
		for (const auto& c : cases)
		{
			cRecordingApplication application(c.exitInPass);
			application.m_pauseInPass = c.pauseInPass;
			RunWithEagerRenderer(application, c.readings);
			EXPECT_EQ(application.m_calls, c.calls) << c.exitInPass;
			Renderer::s_frameIsFilled.Close();
			Renderer::s_frameMayBeFilled.Close();
		}
	}

	// Live keys are read before the steps, a replay's after them: a recording made live must still
	// give every step the keys it had. Presses land in passes with and without steps, and in the last.
	TEST_F(ApplicationLoopTest, ALiveRecordingReplaysWithTheSameKeysAtEveryStep)
	{
		namespace DeterministicRun = Application::DeterministicRun;
		Application::Keyboard::Reset();
		DeterministicRun::StartRecording("unused");
		cKeyReadingApplication live(9, {2, 3, 5, 7, 9});
		RunLoopWithEagerRenderer(live, 9, {0, 1000, 2000, 2500, 3000, 4000, 4400, 6000, 7000, 8000});
		const std::string recording = DeterministicRun::FormatRecording();
		ASSERT_EQ(live.m_stepKeys, (std::vector<bool>{false, true, false, true, true, true, false, true})) << recording;
		Renderer::s_frameIsFilled.Close();
		Renderer::s_frameMayBeFilled.Close();
		DeterministicRun::Reset();
		Application::Keyboard::Reset();

		std::string problem;
		ASSERT_TRUE(DeterministicRun::ParseReplay(recording, "recording", problem)) << problem << recording;
		cKeyReadingApplication replayed(0, {});
		RunLoopWithEagerRenderer(replayed, live.m_stepKeys.size(), {0});
		EXPECT_EQ(replayed.m_stepKeys, live.m_stepKeys) << recording;
		DeterministicRun::Reset();
		Application::Keyboard::Reset();
	}

	TEST_F(ApplicationLoopTest, LessThanAStepRunsNoStepAndAppliesNoInputButStillSubmits)
	{
		cRecordingApplication application(3);
		RunWithEagerRenderer(application, {0, 400, 800, 1200});
		EXPECT_EQ(StepCounts(application.m_passes), (std::vector<uint32_t>{0, 0, 1}));
		EXPECT_FALSE(application.m_passes[0].appliedInput);
		EXPECT_FALSE(application.m_passes[1].appliedInput);
		EXPECT_TRUE(application.m_passes[2].appliedInput);
		EXPECT_FLOAT_EQ(application.m_passes[1].submittedSecondsSinceStep, 800.0f / TicksPerSecond);
		EXPECT_FLOAT_EQ(application.m_passes[2].submittedSecondsSinceStep, 200.0f / TicksPerSecond);
		EXPECT_FLOAT_EQ(application.m_passes[1].frameSystemSeconds, 800.0f / TicksPerSecond);
	}

	TEST_F(ApplicationLoopTest, TheTimeScaleChangesStepsButNotFrameTime)
	{
		struct sCase
		{
			float timeScale;
			std::vector<uint32_t> stepCounts;
		};
		for (const sCase& c : {sCase{0.0f, {0, 0, 0}}, sCase{2.0f, {2, 2, 2}}, sCase{0.5f, {0, 1, 0}}})
		{
			cRecordingApplication application(3, c.timeScale);
			RunWithEagerRenderer(application, {0, 1000, 2000, 3000});
			EXPECT_EQ(StepCounts(application.m_passes), c.stepCounts) << c.timeScale;
			for (const sPass& pass : application.m_passes)
			{
				EXPECT_FLOAT_EQ(pass.frameSeconds, 1000.0f / TicksPerSecond) << c.timeScale;
			}
			EXPECT_FLOAT_EQ(application.m_passes[2].frameSystemSeconds, 3000.0f / TicksPerSecond) << c.timeScale;
			if (c.timeScale == 0.0f)
			{
				EXPECT_EQ(application.m_passes[2].frameSimulationSeconds, 0.0f);
			}
			Renderer::s_frameIsFilled.Close();
			Renderer::s_frameMayBeFilled.Close();
		}
	}

	TEST_F(ApplicationLoopTest, AnExitRequestedInReactToInputLetsThePassFinish)
	{
		cRecordingApplication application(1);
		RunWithEagerRenderer(application, {0, 2000});
		ASSERT_EQ(application.m_passes.size(), 1u);
		EXPECT_EQ(application.m_passes[0].stepCount, 2u);
		EXPECT_TRUE(application.m_passes[0].appliedInput);
		EXPECT_EQ(application.m_passes[0].frameSystemSeconds, 2000.0f / TicksPerSecond);
	}

	TEST_F(ApplicationLoopTest, AnExitRequestBeforeTheFirstPassAsksOnlyForTheStepPeriod)
	{
		cRecordingApplication application(0);
		application.RequestExitFromOutside();
		s_readings = {0};
		s_nextReading = 0;
		application.RunApplicationLoop();
		EXPECT_EQ(application.m_periodQuestions, 1);
		EXPECT_EQ(application.m_calls, "");
	}

	TEST_F(ApplicationLoopTest, ARendererThatStopsTakingFramesEndsTheLoopOnceExitIsRequested)
	{
		s_readings = {0, 1000};
		s_nextReading = 0;
		ASSERT_TRUE(Renderer::s_frameIsFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear));
		// Clear: the loop finds no record it may fill and keeps waiting in 250 ms tries.
		ASSERT_TRUE(Renderer::s_frameMayBeFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear));
		cRecordingApplication application(100);
		std::thread loop([&application] { application.RunApplicationLoop(); });
		std::this_thread::sleep_for(std::chrono::milliseconds(600));
		application.RequestExitFromOutside();
		loop.join();
		EXPECT_TRUE(application.m_passes.empty()) << "a pass starts only once a record may be filled";
	}

	// The window closes while the loop waits for a record: clean-up wakes the wait, and the loop
	// ends before the new pass steps or submits. Keys due from the steps before are still read,
	// so that a recording keeps every step that ran.
	TEST_F(ApplicationLoopTest, AnExitRequestDuringTheWaitEndsTheLoopBeforeTheNewPass)
	{
		const struct
		{
			size_t framesTaken;
			std::vector<uint64_t> readings;
			const char* calls;
		} cases[] = {
			{0, {0, 1000}, ""},
			{1, {0, 400, 1400}, "aru"},
			{2, {0, 1000, 2000, 3000},
				"arsu"
				"arisui"},
		};
		for (const auto& c : cases)
		{
			s_readings = c.readings;
			s_nextReading = 0;
			ASSERT_TRUE(Renderer::s_frameIsFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear));
			ASSERT_TRUE(Renderer::s_frameMayBeFilled.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear));
			cRecordingApplication application(100);
			ASSERT_TRUE(application.StartLoopThread());
			for (size_t frame = 0; frame < c.framesTaken; ++frame)
			{
				ASSERT_TRUE(Renderer::s_frameMayBeFilled.Set());
				ASSERT_TRUE(Renderer::s_frameIsFilled.Wait(5000));
			}
			EXPECT_TRUE(application.StopFramework());
			EXPECT_EQ(application.m_calls, c.calls) << c.framesTaken;
			Log::EnsureOpen();
			Renderer::s_frameIsFilled.Close();
			Renderer::s_frameMayBeFilled.Close();
		}
	}

	TEST_F(ApplicationLoopTest, AFailedWaitForARecordEndsTheLoopAndTellsTheUser)
	{
		s_readings = {0, 1000};
		s_nextReading = 0;
		const Testing::cLogCapture log;
		const Testing::cUserMessageCapture messages;
		cRecordingApplication application(100);
		application.RunApplicationLoop();
		// The last line is the renderer being told to stop waiting, on an event that does not exist either.
		EXPECT_EQ(log.GetLines(),
			(std::vector<std::string>{"An attempt was made to wait for an event that hadn't been initialized",
				"Failed to wait for graphics data for a new frame to be submittable",
				std::string(Sync::SystemName) +
					" failed to signal an event: " + Os::DescribeSystemError(Testing::MissingHandleError)}));
		ASSERT_EQ(messages.GetMessages().size(), 1u);
		EXPECT_EQ(messages.GetMessages()[0].text,
			"Something unexpected went wrong and rendering can't continue (the application will now exit)");
	}
}

namespace brenvik
{
	TEST_F(ApplicationLoopTest, AnOrdinaryLineOfAPassIsInTheFileByTheNextPass)
	{
		cLineWritingApplication application;
		RunLoopWithEagerRenderer(application, 2, {0, 1000, 2000});
		EXPECT_NE(
			application.m_fileInSecondPass.find(std::string(cLineWritingApplication::Line) + "\n"), std::string::npos)
			<< application.m_fileInSecondPass;
	}
}
