/*
 * Writes one error log line per failure, taking the reason from the system's error text when there
 * is a code and from the caller otherwise.
 */
#include "SystemFailure.h"

#include "cWaitableEvent.h"
#include "Log.h"
#include "Os.h"

namespace brenvik::Sync
{
	void WriteSystemFailure(
		const char* const i_attempt, const uint32_t i_systemError, const char* const i_unknownReason)
	{
		if (i_systemError == 0)
		{
			Log::WriteError("%s failed %s %s", SystemName, i_attempt, i_unknownReason);
			return;
		}
		Log::WriteError("%s failed %s: %s", SystemName, i_attempt, Os::DescribeSystemError(i_systemError).c_str());
	}
}
