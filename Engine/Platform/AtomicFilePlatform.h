// What the common half of AtomicFile and its platform halves share. AtomicFile only.
#pragma once

#include "cOutcome.h"

#include <cstddef>
#include <string>

namespace brenvik::AtomicFile::Platform
{
	// The name of the i_attempt-th temporary file for i_path: hidden, in the same folder, unique
	// to this process and attempt, and short enough for any file system.
	std::string MakeTemporaryPath(const char* i_path, unsigned i_attempt);
	// "Failed to write the file "<path>": it is not a regular file".
	cOutcome DescribeNotRegular(const char* i_path, std::string* o_errorMessage);

	// The platform half: the calling process's number, which no other running process has.
	unsigned long CurrentProcessNumber();
	// The platform half: i_path is never null, and i_bytes is null only when i_size is 0.
	cOutcome Replace(const char* i_path, const void* i_bytes, size_t i_size, std::string* o_errorMessage);
}
