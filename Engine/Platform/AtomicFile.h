// AtomicFile: replaces a whole file in one step. The bytes go to a new temporary file in the
// same folder, which is flushed to the disk and closed with every error checked, and only then
// renamed over the old file: a reader of the path finds the old file or the new one, never a
// part of either, and a failure (a full disk, a folder that cannot be written) leaves the old
// file exactly as it was and no temporary file behind.
//
// A path where something other than a regular file stands (a directory, a FIFO, a device) is
// refused before anything is written; a symbolic link at the path is replaced, never written
// through. It does not make folders, keep backups or lock out other writers of the same path.
// It logs nothing: a failure is described in the caller's string, and the caller writes the
// line. Any thread may call it.
#pragma once

#include "cOutcome.h"

#include <cstddef>
#include <string>

namespace brenvik::AtomicFile
{
	// Replaces the file at i_path with the i_size bytes at i_bytes; on failure the path is left
	// as it was and o_errorMessage, when not null, says why.
	cOutcome Write(const char* i_path, const void* i_bytes, size_t i_size, std::string* o_errorMessage = nullptr);
}
