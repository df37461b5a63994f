// cWorkerThread: one system thread that runs a function with one opaque pointer, and the wait for
// its end.
//
// Every system failure becomes a cOutcome and one log line; a time-out of Join is not logged.
// It does not stop a running thread (apart from the last resort of a start that went wrong),
// and a thread that has ended still holds the object until Close. One thread at a time owns the
// object and calls its functions; the started thread never touches it.
#pragma once

#include "cOutcome.h"
#include "cWaitableEvent.h"

#include <cstdint>

namespace brenvik::Sync
{
	using tThreadFunction = void (*)(void* io_userData);

	// What a new thread is handed: it lives on the starting thread's stack during Start only.
	struct sThreadLaunchData
	{
		tThreadFunction function = nullptr;
		void* userData = nullptr;
		// Manual reset, created clear; the new thread signals it once it has copied the two
		// fields above, and never touches the record again.
		cWaitableEvent copiedEvent;
	};

	// The start of every new thread: copies function and userData out of the record, signals
	// copiedEvent, then runs function. The thread's exit code: 1 after function returned, 0 when
	// the signal failed and function was not run.
	uint32_t ThreadTrampoline(sThreadLaunchData& io_launchData);

	// The platform's thread; only the platform half looks inside.
	struct sThreadHandle;

	class cWorkerThread
	{
	public:
		cWorkerThread() = default;
		// Closes, ignoring the outcome.
		~cWorkerThread();
		cWorkerThread(const cWorkerThread&) = delete;
		cWorkerThread& operator=(const cWorkerThread&) = delete;

		// Starts a thread running i_function(io_userData) and returns once the thread has taken
		// its arguments. Failure when a thread is already held (which is left alone) or
		// i_function is null.
		cOutcome Start(tThreadFunction i_function, void* io_userData);
		// Success at once when no thread is held, Success once the thread has ended, TimedOut
		// (not logged) when the limit runs out first. The thread stays held in every case.
		cOutcome Join(uint32_t i_timeLimit_ms);
		// Lets go of the thread without waiting for it or stopping it; Success when none is held.
		cOutcome Close();
		// The exit code of a thread that a Join saw end: 1 after its function returned, 0 when
		// its start went wrong. Failure, and 0, before that.
		cOutcome GetExitCode(uint32_t& o_exitCode) const;

		bool IsHoldingThread() const { return m_handle != nullptr; }

	private:
		// The platform half; it logs nothing. An o_systemError of 0 with Failure means the
		// system gave no reason. The others return 0 or the system's error code.
		cOutcome CreateThread(sThreadLaunchData& io_launchData, uint32_t& o_systemError);
		// Success, TimedOut, or Failure with o_systemError.
		cOutcome WaitForEnd(uint32_t i_timeLimit_ms, uint32_t& o_systemError);
		uint32_t ForciblyTerminate();
		// Frees the handle whatever fails; m_handle is null afterwards.
		uint32_t ReleaseHandle();
		// False until a Join has seen the thread end.
		bool ReadExitCode(uint32_t& o_exitCode) const;

		sThreadHandle* m_handle = nullptr;
	};
}
