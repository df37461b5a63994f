// FileWriting: replacing a file whole, so that a crash or a power cut leaves either the old
// contents or the new ones at the path, never a mix or a fragment; and moving a file aside
// without ever replacing what is already there.
//
// Each failure is described in the caller's string (the system's text, naming the path) and
// logged by nobody here: the caller decides how to report it. It does not make folders. Any
// thread may call any function; two writers of one path at once are the caller's to prevent.
#pragma once

#include "cOutcome.h"

#include <cstddef>
#include <string>

namespace brenvik::Os
{
	// Writes the bytes to a new temporary file in i_path's folder, flushes, syncs and closes it with every error
	// checked, then renames it over i_path. On failure i_path is as it was and the temporary file is gone.
	// Something at i_path that is not a regular file is refused before anything is written.
	cOutcome WriteFileAtomically(const char* i_path, const void* i_data, size_t i_size, std::string& o_problem);

	// Renames i_from to i_to only while nothing is at i_to; FileNotFound when i_from is not there, InvalidFile when
	// i_to is taken (nothing moved), Failure for any other reason.
	cOutcome MoveWithoutReplacing(const char* i_from, const char* i_to, std::string& o_problem);

	// A seam for fault tests: called with the temporary file's path once it is synced and closed, just before the
	// rename. Null (the default) calls nothing. Set it before any writer runs.
	using tBeforeReplaceHook = void (*)(const char* i_temporaryPath);
	void SetBeforeReplaceHook(tBeforeReplaceHook i_hook);
}
