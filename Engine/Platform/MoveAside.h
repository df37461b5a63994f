// MoveAside: moving a file out of the way without ever replacing what is already at the new
// name, so that a file kept aside (a damaged one, for a person to look at) is never lost.
//
// A failure is described in the caller's string (the system's text, naming the path) and logged
// by nobody here. It does not copy, make folders or choose the new name. Any thread.
#pragma once

#include "cOutcome.h"

#include <string>

namespace brenvik::Os
{
	// Renames i_from to i_to only while nothing is at i_to; FileNotFound when i_from is not there, InvalidFile when
	// i_to is taken (nothing moved), Failure for any other reason.
	cOutcome MoveWithoutReplacing(const char* i_from, const char* i_to, std::string& o_problem);
}
