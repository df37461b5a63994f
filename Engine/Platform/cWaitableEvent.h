// cWaitableEvent: an unnamed event that threads wait on and signal, either resetting itself as
// it releases one waiter (Automatic) or staying signalled until it is made again (Manual).
//
// Every system failure becomes a cOutcome and one log line; a time-out is not logged, the caller
// decides what it means. It is not a semaphore: signals do not add up. Wait and Set may be called
// from any threads at the same time; Create and Close only while no other thread uses the event.
#pragma once

#include "cOutcome.h"

#include <cstdint>

namespace brenvik::Sync
{
	// Time limits are milliseconds; this one means none.
	inline constexpr uint32_t NoTimeLimit = 0xFFFFFFFFu;

	// What this build's failure lines name as the system that failed ("Linux failed to ...").
	// Defined by the platform half.
	extern const char* const SystemName;

	enum class eResetMode : uint8_t
	{
		// A signal releases one waiter and the event resets itself.
		Automatic,
		// The event stays signalled for every waiter.
		Manual,
	};

	enum class eStartState : uint8_t
	{
		Clear,
		Set,
	};

	// The platform's event; only the platform half looks inside.
	struct sEventHandle;

	class cWorkerThread;

	class cWaitableEvent
	{
	public:
		cWaitableEvent() = default;
		// Closes the event, so a static event is closed during static destruction.
		~cWaitableEvent();
		cWaitableEvent(const cWaitableEvent&) = delete;
		cWaitableEvent& operator=(const cWaitableEvent&) = delete;

		// Creates the event in the given mode and state; an event already held is closed first.
		cOutcome Create(eResetMode i_resetMode, eStartState i_startState);
		// Success once the event is or becomes signalled within the limit, TimedOut when the
		// limit runs out (not logged), Failure at once when the event was never created.
		cOutcome Wait(uint32_t i_timeLimit_ms);
		// Signals the event; Failure on an event that does not exist.
		cOutcome Set();
		// Closes the event if it exists; it does not exist afterwards even if closing failed.
		void Close();

		bool IsCreated() const { return m_handle != nullptr; }

	private:
		// The platform half. Each returns 0 or the system's error code and logs nothing, so
		// that the caller's line says what was being done.
		uint32_t CreateHandle(eResetMode i_resetMode, eStartState i_startState);
		// Success, TimedOut, or Failure with o_systemError set (0 when the system gave no reason).
		cOutcome WaitOnHandle(uint32_t i_timeLimit_ms, uint32_t& o_systemError);
		uint32_t SignalHandle();
		// Frees the handle whatever fails; m_handle is null afterwards.
		uint32_t CloseHandle();

		// A thread's "ended" event reports failures as the thread's own.
		friend class cWorkerThread;

		sEventHandle* m_handle = nullptr;
	};
}
