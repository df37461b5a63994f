// Display changes asked for while the program runs, in SDL's offscreen video driver: what the
// window reports after each request, and the pacing a frame-rate limit gives.
#include <Application/Display.h>
#include <Application/FrameRateLimit.h>
#include <Application/iApplication.h>
#include <Application/Settings.h>
#include <Platform/Log.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/cUserMessageCapture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		using Application::Display::sState;
		using Application::Display::sWindowSize;
		namespace Display = Application::Display;

		// Asks for each change in turn from the loop thread, as a game does in its steps, and keeps the state the
		// main thread publishes once it has answered it.
		class cDisplayApplication final : public Application::iApplication
		{
		public:
			// Each gets the state before it, so that it may pick from the sizes offered.
			std::vector<std::function<void(const sState&)>> m_requests;
			sState m_start;
			std::vector<sState> m_answers;

			void ReactToInput() override
			{
				const sState state = Display::GetState();
				if (++m_passCount > MaxPasses)
				{
					RequestExit(3);
					return;
				}
				// Nothing published yet, or the last request not yet answered.
				if (state.windowSizeCount == 0 || state.answeredRequestCount < m_nextRequest)
				{
					return;
				}
				(m_nextRequest == 0 ? m_start : m_answers.emplace_back()) = state;
				if (m_nextRequest == m_requests.size())
				{
					RequestExit(0);
					return;
				}
				m_requests[m_nextRequest++](state);
			}
			cOutcome Initialize() override { return Outcomes::Success; }
			cOutcome CleanUp() override { return Outcomes::Success; }
			const char* GetWindowTitle() const override { return "Display test"; }

		private:
			static constexpr int MaxPasses = 2000;
			int m_passCount = 0;
			size_t m_nextRequest = 0;
		};

		class DisplayTest : public testing::Test
		{
		protected:
			DisplayTest()
			{
				setenv("SDL_VIDEODRIVER", "offscreen", 1);
				Log::Close();
				Settings::ResetForTesting();
			}
			~DisplayTest() override { Settings::ResetForTesting(); }

			// Runs the requests; the state before them is m_application.m_start, and one answer follows each.
			void Run()
			{
				ASSERT_EQ(Application::RunApplication(m_application, {}), 0) << "a request went unanswered";
				ASSERT_EQ(m_application.m_answers.size(), m_application.m_requests.size());
			}

			Testing::cScratchDirectory m_directory;
			Testing::cUserMessageCapture m_messages;
			cDisplayApplication m_application;
		};

		bool IsSameShow(const sState& i_one, const sState& i_other)
		{
			return i_one.isFullscreen == i_other.isFullscreen && i_one.clientSize == i_other.clientSize &&
				i_one.isVerticalSyncOn == i_other.isVerticalSyncOn && i_one.frameRateLimit == i_other.frameRateLimit;
		}
	}

	TEST_F(DisplayTest, AWindowSizeAndFullscreenChangeWhatTheWindowReportsAndTheRendererFollows)
	{
		const Testing::cLogCapture log;
		sWindowSize chosen;
		m_application.m_requests = {
			[&](const sState& i_state)
			{
				chosen = i_state.windowSizes[0];
				Display::RequestWindowSize(chosen);
			},
			[](const sState&) { Display::RequestFullscreen(true); },
			// Kept for when the window is a window again.
			[](const sState& i_state) { Display::RequestWindowSize(i_state.windowSizes[i_state.windowSizeCount - 1]); },
			[](const sState&) { Display::RequestFullscreen(false); },
		};
		Run();
		const sState& start = m_application.m_start;
		const std::vector<sState>& answers = m_application.m_answers;
		EXPECT_EQ(start.clientSize, (sWindowSize{512, 512}));
		EXPECT_FALSE(start.isFullscreen);
		EXPECT_EQ(answers[0].clientSize, chosen);
		EXPECT_TRUE(log.HasLine("The main window's client area is now " + std::to_string(chosen.width) + " x " +
			std::to_string(chosen.height)));
		EXPECT_TRUE(log.HasLine("The main window's drawable is now " + std::to_string(chosen.width) + " x " +
			std::to_string(chosen.height) + "; the picture is " + std::to_string(chosen.height) + " x " +
			std::to_string(chosen.height) + " at (" + std::to_string((chosen.width - chosen.height) / 2) + ", 0)"));
		EXPECT_TRUE(answers[1].isFullscreen);
		EXPECT_TRUE(answers[2].isFullscreen);
		EXPECT_EQ(answers[2].clientSize, answers[1].clientSize);
		const sWindowSize last = start.windowSizes[start.windowSizeCount - 1];
		EXPECT_FALSE(answers[3].isFullscreen);
		EXPECT_EQ(answers[3].clientSize, last);
	}

	TEST_F(DisplayTest, ARequestThatCannotBeMetLogsOneLineAndLeavesTheOldState)
	{
		const struct
		{
			std::function<void(const sState&)> request;
			const char* line;
		} cases[] = {
			{[](const sState&) {
				 Display::RequestWindowSize({1000, 500});
			 },
				"The main window can't be 1000 x 500: that is none of the sizes its display offers"},
			{[](const sState&) { Display::RequestFrameRateLimit(Settings::MinimumFrameRateLimit - 1); },
				"The frame rate can't be limited to 29 frames per second: a limit is 30 to 1000, or 0 for none"},
			{[](const sState&) { Display::RequestFrameRateLimit(Settings::MaximumFrameRateLimit + 1); },
				"The frame rate can't be limited to 1001 frames per second: a limit is 30 to 1000, or 0 for none"},
		};
		const Testing::cLogCapture log;
		for (const auto& each : cases)
		{
			m_application.m_requests.push_back(each.request);
		}
		Run();
		for (size_t i = 0; i < std::size(cases); ++i)
		{
			EXPECT_TRUE(IsSameShow(m_application.m_answers[i], m_application.m_start)) << cases[i].line;
			EXPECT_EQ(log.GetLinesStartingWith(cases[i].line).size(), 1u) << cases[i].line;
		}
	}

	TEST_F(DisplayTest, VerticalSyncAndTheFrameRateLimitFollowTheirRequests)
	{
		const Testing::cLogCapture log;
		m_application.m_requests = {
			[](const sState&) { Display::RequestFrameRateLimit(60); },
			[](const sState&) { Display::RequestFrameRateLimit(0); },
			[](const sState&) { Display::RequestVerticalSync(true); },
			[](const sState&) { Display::RequestVerticalSync(false); },
		};
		Run();
		const std::vector<sState>& answers = m_application.m_answers;
		EXPECT_EQ(m_application.m_start.frameRateLimit, 0u);
		EXPECT_EQ(answers[0].frameRateLimit, 60u);
		EXPECT_TRUE(log.HasLine("The frame rate is limited to 60 frames per second"));
		EXPECT_EQ(answers[1].frameRateLimit, 0u);
		EXPECT_TRUE(log.HasLine("The frame rate is no longer limited"));
		// The offscreen driver may refuse the wait, and then says so and stays without it.
		const bool isRefused =
			!log.GetLinesStartingWith("SDL failed to turn on waiting for the vertical blank").empty();
		EXPECT_EQ(answers[2].isVerticalSyncOn, !isRefused);
		EXPECT_FALSE(answers[3].isVerticalSyncOn);
	}

	namespace
	{
		// A clock that moves only when the limit sleeps or yields, so that the time between frames is the limit's.
		int64_t s_now = 0;
		constexpr Application::FrameRateLimit::sTimeSource VirtualTime{[] { return s_now; },
			[](const int64_t i_nanoseconds) { s_now += i_nanoseconds; },
			[]
			{
				s_now += 1000;
			}};

		// The virtual time between the starts of each of i_count frames that take no time themselves.
		std::vector<int64_t> PaceFrames(const int i_count)
		{
			std::vector<int64_t> gaps;
			int64_t previous = s_now;
			for (int i = 0; i < i_count; ++i)
			{
				Application::FrameRateLimit::WaitForNextFrame();
				gaps.push_back(s_now - previous);
				previous = s_now;
			}
			return gaps;
		}
	}

	TEST(FrameRateLimitTest, AChangedLimitPacesTheFramesThatFollowByItsOwnPeriod)
	{
		namespace Limit = Application::FrameRateLimit;
		Limit::SetTimeSource(&VirtualTime);
		Limit::Set(50);
		PaceFrames(1);
		for (const int64_t gap : PaceFrames(3))
		{
			EXPECT_NEAR(static_cast<double>(gap), 20e6, 2e3);
		}
		// The new cadence starts with the frame after the change.
		Limit::Set(200);
		PaceFrames(1);
		for (const int64_t gap : PaceFrames(3))
		{
			EXPECT_NEAR(static_cast<double>(gap), 5e6, 2e3);
		}
		Limit::Set(0);
		for (const int64_t gap : PaceFrames(3))
		{
			EXPECT_EQ(gap, 0);
		}
		Limit::SetTimeSource(nullptr);
	}
}
