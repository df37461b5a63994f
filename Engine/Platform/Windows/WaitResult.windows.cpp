/*
 * Sorts a wait's raw result into an outcome; o_systemError is written on failure only and
 * otherwise keeps its value.
 */
#include "WaitResult.windows.h"

namespace brenvik::Sync
{
	cOutcome ToWaitOutcome(const DWORD i_waitResult, uint32_t& o_systemError)
	{
		switch (i_waitResult)
		{
		case WAIT_OBJECT_0: return Outcomes::Success;
		case WAIT_TIMEOUT: return Outcomes::TimedOut;
		case WAIT_FAILED: o_systemError = GetLastError(); return Outcomes::Failure;
		default: o_systemError = 0; return Outcomes::Failure;
		}
	}
}
