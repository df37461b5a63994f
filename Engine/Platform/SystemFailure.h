// The log line of a failed system call in the Sync classes: "<system> failed <attempt>: <error
// text>", or, when the system gave no error code, the attempt with the words that stand for the
// missing reason. Any thread may call it.
#pragma once

#include <cstdint>

namespace brenvik::Sync
{
	// Writes the line with Log::WriteError; i_systemError 0 means the system gave no reason,
	// and the line ends "<attempt> <i_unknownReason>" instead.
	void WriteSystemFailure(const char* i_attempt, uint32_t i_systemError, const char* i_unknownReason);
}
