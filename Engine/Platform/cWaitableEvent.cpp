#include "cWaitableEvent.h"

#include "Log.h"
#include "Os.h"
#include "SystemFailure.h"

namespace brenvik::Sync
{
	cWaitableEvent::~cWaitableEvent()
	{
		Close();
	}

	cOutcome cWaitableEvent::Create(const eResetMode i_resetMode, const eStartState i_startState)
	{
		// Creating again replaces the event instead of losing the old one.
		Close();
		if (const uint32_t error = CreateHandle(i_resetMode, i_startState); error != 0)
		{
			Log::WriteError("%s failed to create an event: %s", SystemName, Os::DescribeSystemError(error).c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cWaitableEvent::Wait(const uint32_t i_timeLimit_ms)
	{
		if (m_handle == nullptr)
		{
			Log::WriteError("An attempt was made to wait for an event that hadn't been initialized");
			return Outcomes::Failure;
		}
		uint32_t error = 0;
		const cOutcome outcome = WaitOnHandle(i_timeLimit_ms, error);
		if (outcome == Outcomes::Failure)
		{
			WriteSystemFailure("waiting for an event", error, "due to an unknown reason (this should never happen)");
		}
		return outcome;
	}

	cOutcome cWaitableEvent::Set()
	{
		// Nothing of this object is touched after the signal: the waiter may destroy it at once
		// (a new thread's start record does).
		if (const uint32_t error = SignalHandle(); error != 0)
		{
			Log::WriteError("%s failed to signal an event: %s", SystemName, Os::DescribeSystemError(error).c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cWaitableEvent::Close()
	{
		if (m_handle == nullptr)
		{
			return;
		}
		if (const uint32_t error = CloseHandle(); error != 0)
		{
			Log::WriteError(
				"%s failed to close an event handle: %s", SystemName, Os::DescribeSystemError(error).c_str());
		}
	}
}
