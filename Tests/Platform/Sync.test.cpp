/*
 * Tests the waitable event and the worker thread with real threads, checking the outcome of each
 * call and, in most tests, the exact lines it logs. Both groups share one fixture, which opens the
 * log, then captures its lines and any message boxes. Thread functions take their data through a
 * void pointer, so the objects behind it must outlive the thread's use of them. Tests hold a
 * thread at a known point with a gate and let it go by setting the gate's event. Elapsed times are
 * checked against a lower bound only, as a busy machine can make any wait longer.
 */
#include <Platform/cWaitableEvent.h>
#include <Platform/cWorkerThread.h>

#include <Platform/Log.h>
#include <Platform/Os.h>
#include <Platform/SystemFailure.h>

#include <Support/cLogCapture.h>
#include <Support/cUserMessageCapture.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace brenvik
{
	namespace
	{
		using tClock = std::chrono::steady_clock;
		using namespace std::chrono_literals;

		// The expected log where nothing may be written. Time-outs count as ordinary results and
		// have to be silent too.
		const std::vector<std::string> NoLines;

		// A thread function that counts its run and then blocks until released.
		struct sGate
		{
			// Manual, so that once set it stays open, whether the thread reaches its wait before
			// or after that.
			Sync::cWaitableEvent release;
			std::atomic<int> runCount{0};

			sGate()
			{
				// EXPECT rather than ASSERT, because a fatal assertion returns from its function
				// and can't be used in a constructor.
				EXPECT_EQ(release.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear), Outcomes::Success);
			}
		};

		// Blocks without a limit, so a test that starts this must set the gate's event, and must
		// keep the gate alive until the thread is done with it.
		void RunUntilReleased(void* const io_gate)
		{
			auto& gate = *static_cast<sGate*>(io_gate);
			++gate.runCount;
			gate.release.Wait(Sync::NoTimeLimit);
		}

		void CountRun(void* const io_counter)
		{
			++*static_cast<std::atomic<int>*>(io_counter);
		}

		void SetEvent(void* const io_event)
		{
			// Gives the waiter time to block first, so that the signal normally has to wake it. If
			// the waiter is late the test still passes, because the event keeps the signal.
			std::this_thread::sleep_for(50ms);
			static_cast<Sync::cWaitableEvent*>(io_event)->Set();
		}

		// Reuses the stack that a returned Start used, so that a new thread still reading its
		// start record would read garbage (and AddressSanitizer, when it detects use after
		// return, reports it).
		__attribute__((noinline)) void OverwriteStack()
		{
			// Volatile, or the compiler could drop writes to an array that nobody reads.
			volatile unsigned char bytes[8192];
			for (size_t i = 0; i < sizeof(bytes); ++i)
			{
				bytes[i] = 0xA5;
			}
		}

		// The log is opened before the capture starts, so that its opening line is not among
		// the lines a test checks. Message boxes are recorded: one is shown only when a thread's
		// start went wrong, which must never happen here.
		class SyncTest : public testing::Test
		{
		protected:
			// Checked here so that it applies to every test of the fixture, after its body has
			// run.
			~SyncTest() override { EXPECT_TRUE(m_messages.GetMessages().empty()); }

			// Members are initialized in the order of their declaration, so this one has to stay
			// above m_log.
			const bool m_isLogOpen = Log::EnsureOpen().Succeeded();
			Testing::cLogCapture m_log;
			Testing::cUserMessageCapture m_messages;
		};
		using WaitableEventTest = SyncTest;
		using WorkerThreadTest = SyncTest;
	}

	TEST_F(WaitableEventTest, AnEventNeverCreatedFailsAtOnceWithItsLine)
	{
		Sync::cWaitableEvent event;
		// Without a limit on purpose: if the missing event weren't noticed first, nothing could
		// end this wait.
		EXPECT_EQ(event.Wait(Sync::NoTimeLimit), Outcomes::Failure);
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{"An attempt was made to wait for an event that hadn't been initialized"}));

		m_log.Clear();
		// Unlike the wait, this reports the system's own error, whose number differs between
		// platforms and comes from the test support.
		EXPECT_EQ(event.Set(), Outcomes::Failure);
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{std::string(Sync::SystemName) +
				" failed to signal an event: " + Os::DescribeSystemError(Testing::MissingHandleError)}));
	}

	TEST_F(WaitableEventTest, EachModeAndStartStateAnswersTwoWaitsInTurn)
	{
		struct sCase
		{
			Sync::eResetMode mode;
			Sync::eStartState state;
			cOutcome first;
			cOutcome second;
		};
		// A wait that succeeds uses up the signal of an automatic event, so one created set
		// answers Success and then TimedOut. A manual event stays set and answers Success twice.
		const sCase cases[] = {
			{Sync::eResetMode::Automatic, Sync::eStartState::Clear, Outcomes::TimedOut, Outcomes::TimedOut},
			{Sync::eResetMode::Automatic, Sync::eStartState::Set, Outcomes::Success, Outcomes::TimedOut},
			{Sync::eResetMode::Manual, Sync::eStartState::Clear, Outcomes::TimedOut, Outcomes::TimedOut},
			{Sync::eResetMode::Manual, Sync::eStartState::Set, Outcomes::Success, Outcomes::Success},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(
				testing::Message() << "mode " << static_cast<int>(c.mode) << ", state " << static_cast<int>(c.state));
			Sync::cWaitableEvent event;
			ASSERT_EQ(event.Create(c.mode, c.state), Outcomes::Success);
			// A limit of 0 asks for the state without blocking.
			EXPECT_EQ(event.Wait(0), c.first);
			EXPECT_EQ(event.Wait(0), c.second);
		}
		EXPECT_EQ(m_log.GetLines(), NoLines);
	}

	TEST_F(WaitableEventTest, AnAutomaticEventCreatedSetSatisfiesOneWaitAndTheNextRunsOutItsLimit)
	{
		Sync::cWaitableEvent event;
		ASSERT_EQ(event.Create(Sync::eResetMode::Automatic, Sync::eStartState::Set), Outcomes::Success);
		EXPECT_EQ(event.Wait(Sync::NoTimeLimit), Outcomes::Success);
		// Taken after the first wait, so that only the 250 ms of the second are measured.
		const tClock::time_point start = tClock::now();
		EXPECT_EQ(event.Wait(250), Outcomes::TimedOut);
		EXPECT_GE(tClock::now() - start, 250ms);
		EXPECT_EQ(m_log.GetLines(), NoLines);
	}

	TEST_F(WaitableEventTest, OneSetOfAnAutomaticEventReleasesExactlyOneOfTwoWaiters)
	{
		Sync::cWaitableEvent event;
		ASSERT_EQ(event.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear), Outcomes::Success);
		std::array<cOutcome, 2> outcomes{Outcomes::Unset, Outcomes::Unset};
		std::vector<std::thread> waiters;
		for (cOutcome& outcome : outcomes)
		{
			// Each thread writes its own element, and the array is read after the joins, so the
			// outcomes need no lock.
			waiters.emplace_back([&event, &outcome] { outcome = event.Wait(500); });
		}
		// May come before either thread waits. The event holds the signal until one wait takes it,
		// and the other runs out its 500 ms.
		EXPECT_EQ(event.Set(), Outcomes::Success);
		for (std::thread& waiter : waiters)
		{
			waiter.join();
		}
		EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcomes::Success), 1);
		// Together with the count above, this accounts for both threads: neither outcome can be
		// Unset or Failure.
		EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcomes::TimedOut), 1);
	}

	TEST_F(WaitableEventTest, AManualEventStaysSetForEveryWaiter)
	{
		Sync::cWaitableEvent event;
		ASSERT_EQ(event.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear), Outcomes::Success);
		std::array<cOutcome, 4> outcomes{Outcomes::Unset, Outcomes::Unset, Outcomes::Unset, Outcomes::Unset};
		std::vector<std::thread> waiters;
		for (cOutcome& outcome : outcomes)
		{
			waiters.emplace_back([&event, &outcome] { outcome = event.Wait(Sync::NoTimeLimit); });
		}
		// Lets the threads block, so that one Set has several waiters to release. A thread that
		// comes late still succeeds, as the event stays set.
		std::this_thread::sleep_for(20ms);
		EXPECT_EQ(event.Set(), Outcomes::Success);
		for (std::thread& waiter : waiters)
		{
			waiter.join();
		}
		EXPECT_EQ(outcomes,
			(std::array<cOutcome, 4>{Outcomes::Success, Outcomes::Success, Outcomes::Success, Outcomes::Success}));
		// Four satisfied waits have not used up the signal.
		EXPECT_EQ(event.Wait(0), Outcomes::Success);
	}

	TEST_F(WaitableEventTest, ASetFromAnotherThreadReleasesAWaiterWithoutALimit)
	{
		Sync::cWaitableEvent event;
		ASSERT_EQ(event.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear), Outcomes::Success);
		std::thread setter(SetEvent, &event);
		EXPECT_EQ(event.Wait(Sync::NoTimeLimit), Outcomes::Success);
		// The wait can return while the other thread is still inside Set, so that thread has to
		// end before the event is destroyed.
		setter.join();
		// The signal was used up by the wait it released.
		EXPECT_EQ(event.Wait(0), Outcomes::TimedOut);
	}

	TEST_F(WaitableEventTest, CreatingAgainReplacesTheEventAndClosingTwiceIsHarmless)
	{
		Sync::cWaitableEvent event;
		ASSERT_EQ(event.Create(Sync::eResetMode::Manual, Sync::eStartState::Set), Outcomes::Success);
		ASSERT_EQ(event.Create(Sync::eResetMode::Automatic, Sync::eStartState::Clear), Outcomes::Success);
		// The first event was set and would have given Success, so a time-out shows that the
		// second one answers.
		EXPECT_EQ(event.Wait(0), Outcomes::TimedOut);
		event.Close();
		EXPECT_FALSE(event.IsCreated());
		event.Close();
		EXPECT_EQ(m_log.GetLines(), NoLines);
		// A closed event fails in the same way as one that was never created.
		EXPECT_EQ(event.Wait(0), Outcomes::Failure);
		EXPECT_TRUE(m_log.HasLine("An attempt was made to wait for an event that hadn't been initialized"));
	}

	TEST_F(WorkerThreadTest, TheFunctionGetsItsUserDataAndTheExitCodeIs1AfterItReturned)
	{
		std::atomic<int> runCount{0};
		Sync::cWorkerThread thread;
		ASSERT_EQ(thread.Start(CountRun, &runCount), Outcomes::Success);
		EXPECT_EQ(thread.Join(Sync::NoTimeLimit), Outcomes::Success);
		EXPECT_EQ(runCount, 1);
		// Starts at a value other than the expected 1, so the code must come from the call.
		uint32_t exitCode = 0;
		EXPECT_EQ(thread.GetExitCode(exitCode), Outcomes::Success);
		EXPECT_EQ(exitCode, 1u);
		// An ended thread stays held, and joins again at once.
		EXPECT_TRUE(thread.IsHoldingThread());
		EXPECT_EQ(thread.Join(0), Outcomes::Success);
		EXPECT_EQ(m_log.GetLines(), NoLines);
	}

	TEST_F(WorkerThreadTest, EachThreadGetsItsOwnUserDataAndNeverReadsItsRecordAfterStartReturned)
	{
		constexpr int threadCount = 32;
		// Declared before the threads and so destroyed after them.
		std::array<std::atomic<int>, threadCount> runCounts{};
		std::array<Sync::cWorkerThread, threadCount> threads;
		for (int i = 0; i < threadCount; ++i)
		{
			ASSERT_EQ(threads[i].Start(CountRun, &runCounts[i]), Outcomes::Success);
			// Runs straight after each Start, while the new thread may not have got to its
			// function yet.
			OverwriteStack();
		}
		for (int i = 0; i < threadCount; ++i)
		{
			EXPECT_EQ(threads[i].Join(Sync::NoTimeLimit), Outcomes::Success);
			// A thread that got another's data would leave a 0 here and a 2 elsewhere, which a
			// total of 32 would hide.
			EXPECT_EQ(runCounts[i], 1) << "thread " << i;
		}
	}

	TEST_F(WorkerThreadTest, AnObjectThatNeverStartedAThreadJoinsAndClosesAtOnceAndHasNoExitCode)
	{
		Sync::cWorkerThread thread;
		// With no thread to wait for, even a join without a limit has to return at once.
		EXPECT_EQ(thread.Join(Sync::NoTimeLimit), Outcomes::Success);
		EXPECT_EQ(thread.Close(), Outcomes::Success);
		EXPECT_EQ(m_log.GetLines(), NoLines);
		// The 7 must become 0: a failed call clears the code rather than leaving the old value.
		uint32_t exitCode = 7;
		EXPECT_EQ(thread.GetExitCode(exitCode), Outcomes::Failure);
		EXPECT_EQ(exitCode, 0u);
	}

	TEST_F(WorkerThreadTest, JoinWithALimitOnARunningThreadTimesOutWithoutALine)
	{
		sGate gate;
		Sync::cWorkerThread thread;
		ASSERT_EQ(thread.Start(RunUntilReleased, &gate), Outcomes::Success);
		const tClock::time_point start = tClock::now();
		EXPECT_EQ(thread.Join(100), Outcomes::TimedOut);
		EXPECT_GE(tClock::now() - start, 100ms);
		EXPECT_EQ(m_log.GetLines(), NoLines);
		uint32_t exitCode = 7;
		// A running thread has no exit code yet. The log was compared before this call, so only
		// the join is held to silence.
		EXPECT_EQ(thread.GetExitCode(exitCode), Outcomes::Failure);

		gate.release.Set();
		EXPECT_EQ(thread.Join(Sync::NoTimeLimit), Outcomes::Success);
		EXPECT_EQ(thread.GetExitCode(exitCode), Outcomes::Success);
		EXPECT_EQ(exitCode, 1u);
	}

	TEST_F(WorkerThreadTest, StartingWhileAThreadIsHeldFailsAndLeavesThatThreadAlone)
	{
		sGate gate;
		std::atomic<int> otherRunCount{0};
		Sync::cWorkerThread thread;
		ASSERT_EQ(thread.Start(RunUntilReleased, &gate), Outcomes::Success);
		// Refused before anything runs: the counter is still 0 when it is checked further down.
		EXPECT_EQ(thread.Start(CountRun, &otherRunCount), Outcomes::Failure);
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{"An attempt was made to start a thread that was already running"}));
		// The time-out shows that the first thread is still held and still running after the
		// refusal.
		EXPECT_EQ(thread.Join(50), Outcomes::TimedOut);

		gate.release.Set();
		EXPECT_EQ(thread.Join(Sync::NoTimeLimit), Outcomes::Success);
		EXPECT_EQ(gate.runCount, 1);
		// Ended but not closed, it is still held.
		EXPECT_EQ(thread.Start(CountRun, &otherRunCount), Outcomes::Failure);
		EXPECT_EQ(otherRunCount, 0);

		// Closing lets go of the ended thread, and only then can the same object start another.
		EXPECT_EQ(thread.Close(), Outcomes::Success);
		ASSERT_EQ(thread.Start(CountRun, &otherRunCount), Outcomes::Success);
		EXPECT_EQ(thread.Join(Sync::NoTimeLimit), Outcomes::Success);
		EXPECT_EQ(otherRunCount, 1);
	}

	TEST_F(WorkerThreadTest, ANullFunctionIsRefused)
	{
		Sync::cWorkerThread thread;
		EXPECT_EQ(thread.Start(nullptr, nullptr), Outcomes::Failure);
		EXPECT_FALSE(thread.IsHoldingThread());
		EXPECT_EQ(m_log.GetLines(),
			(std::vector<std::string>{"An attempt was made to start a thread without a function to run"}));
	}

	TEST_F(WorkerThreadTest, ClosingARunningThreadNeitherWaitsNorStopsItAndASecondCloseDoesNothing)
	{
		// The thread goes on after the object has let go of it; it signals finished as the
		// last thing it does with these.
		struct sWork
		{
			// The structure is declared before the thread object and stays in scope until the wait
			// for finished at the end of the test.
			sGate gate;
			Sync::cWaitableEvent finished;
		} work;
		ASSERT_EQ(work.finished.Create(Sync::eResetMode::Manual, Sync::eStartState::Clear), Outcomes::Success);
		// Captures nothing, so that it converts to a plain function pointer. Its data has to come
		// through the void pointer.
		const auto runThenFinish = [](void* const io_work)
		{
			auto& work = *static_cast<sWork*>(io_work);
			RunUntilReleased(&work.gate);
			work.finished.Set();
		};

		Sync::cWorkerThread thread;
		ASSERT_EQ(thread.Start(runThenFinish, &work), Outcomes::Success);
		EXPECT_EQ(thread.Close(), Outcomes::Success);
		EXPECT_FALSE(thread.IsHoldingThread());
		EXPECT_EQ(thread.Close(), Outcomes::Success);
		// Success here says that the object holds no thread, not that the thread has ended: it is
		// still blocked at its gate.
		EXPECT_EQ(thread.Join(0), Outcomes::Success);
		EXPECT_EQ(m_log.GetLines(), NoLines);

		// The gate is closed, so a set event here would mean that the thread got past it or was
		// never held.
		EXPECT_EQ(work.finished.Wait(0), Outcomes::TimedOut);
		work.gate.release.Set();
		// Nothing can join the thread any more, so this wait is what keeps work alive until the
		// thread has finished with it.
		EXPECT_EQ(work.finished.Wait(Sync::NoTimeLimit), Outcomes::Success);
	}
}

namespace brenvik
{
	// The line of each failed system call of the two classes, with the system's reason and
	// without one (which only an unexpected result of the system's wait or a refusal of the
	// C runtime's thread start gives).
	TEST_F(SyncTest, ASystemFailureNamesTheSystemAndItsReasonOrSaysThatItHasNone)
	{
		// The expected lines start after the system's name, which differs between platforms and is
		// put in front below. Each attempt is worded to follow "failed", hence both "waiting for"
		// and "to start".
		struct sCase
		{
			const char* attempt;
			const char* unknownReason;
			const char* lineWithoutReason;
		};
		const sCase cases[] = {
			{"waiting for an event", "due to an unknown reason (this should never happen)",
				" failed waiting for an event due to an unknown reason (this should never happen)"},
			{"waiting for a thread to exit", "due to an unknown reason (this should never happen)",
				" failed waiting for a thread to exit due to an unknown reason (this should never happen)"},
			{"to start a thread", "for an unknown reason", " failed to start a thread for an unknown reason"},
		};
		const std::string system = Sync::SystemName;
		for (const sCase& c : cases)
		{
			m_log.Clear();
			// An error of 0 stands for no reason, and the given words are added after a space: the
			// system's name, then " failed to start a thread for an unknown reason". With an error
			// number, as in the next call, a colon and the system's text take their place.
			Sync::WriteSystemFailure(c.attempt, 0, c.unknownReason);
			Sync::WriteSystemFailure(c.attempt, Testing::MissingHandleError, c.unknownReason);
			EXPECT_EQ(m_log.GetLines(),
				(std::vector<std::string>{system + c.lineWithoutReason,
					system + " failed " + c.attempt + ": " + Os::DescribeSystemError(Testing::MissingHandleError)}));
		}
	}
}
