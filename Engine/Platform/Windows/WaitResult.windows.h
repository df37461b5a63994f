// What a result of WaitForSingleObject means to the Sync classes, for the event's wait and the
// thread's alike. Windows halves only; any thread.
#pragma once

#include "Platform/cOutcome.h"

#include "WindowsApi.h"

#include <cstdint>

namespace brenvik::Sync
{
	// Success, TimedOut, or Failure with the last error in o_systemError; a result the call is
	// not documented to give for the object (an abandoned mutex, anything else) is Failure with
	// o_systemError 0, that is with no reason known.
	cOutcome ToWaitOutcome(DWORD i_waitResult, uint32_t& o_systemError);
}
