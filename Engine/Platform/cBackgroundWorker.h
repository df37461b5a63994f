// cBackgroundWorker: one thread that does slow work (a file to write) for a thread that must not
// wait for it, such as the simulation's.
//
// The work function finds out for itself what there is to do (its data and lock are the
// caller's); signals do not add up, so one call may serve several. It does not queue, copy or
// time the work. Start and Stop on the owner's thread; Signal from any thread.
#pragma once

#include "cOutcome.h"
#include "cWaitableEvent.h"
#include "cWorkerThread.h"

#include <atomic>

namespace brenvik::Sync
{
	class cBackgroundWorker
	{
	public:
		using tWork = void (*)(void* io_userData);

		cBackgroundWorker() = default;
		// Stops, ignoring the outcome.
		~cBackgroundWorker();
		cBackgroundWorker(const cBackgroundWorker&) = delete;
		cBackgroundWorker& operator=(const cBackgroundWorker&) = delete;

		// Starts the thread; it calls i_work(io_userData) after each signal. Failure (logged) when it cannot start.
		cOutcome Start(tWork i_work, void* io_userData);
		// Asks for a call of the work soon; returns at once. Nothing when the thread is not running.
		void Signal();
		// Waits for a call in progress and one more that finds what was signalled before, then ends the thread.
		// Success when none was started.
		cOutcome Stop();

		bool IsRunning() const { return m_thread.IsHoldingThread(); }

	private:
		static void Run(void* io_worker);

		cWorkerThread m_thread;
		cWaitableEvent m_wake;
		std::atomic<bool> m_isStopping = false;
		tWork m_work = nullptr;
		void* m_userData = nullptr;
	};
}
