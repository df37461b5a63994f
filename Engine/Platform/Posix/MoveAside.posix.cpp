/*
 * Moves a file or folder to a new name and refuses a name already taken. A file gets a hard link
 * at the new name before the old name is removed, so it has a name at every moment. InvalidFile
 * means the target was taken, FileNotFound that the source is missing.
 */
#include "../MoveAside.h"

#include "../OsPlatform.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik::Os
{
	namespace
	{
		// Returns Failure for every error; callers that need another outcome ignore the result and
		// use only the text.
		cOutcome Fail(std::string& o_problem, const char* const i_attempt, const std::string& i_path, const int i_error)
		{
			o_problem = Platform::SystemFailureText(i_attempt, i_path.c_str(), "", static_cast<uint32_t>(i_error));
			return Outcomes::Failure;
		}
	}

	cOutcome MoveWithoutReplacing(const char* const i_from, const char* const i_to, std::string& o_problem)
	{
		// A hard link fails on a taken name; a folder cannot be linked, so it is renamed after a check.
		struct stat status = {};
		if (lstat(i_from, &status) != 0)
		{
			const int error = errno;
			Fail(o_problem, "move aside", i_from, error);
			return error == ENOENT ? Outcomes::FileNotFound : Outcomes::Failure;
		}
		if (S_ISDIR(status.st_mode))
		{
			// Checked first because rename silently replaces an empty folder.
			if (lstat(i_to, &status) == 0)
			{
				Fail(o_problem, "move aside", i_from, EEXIST);
				return Outcomes::InvalidFile;
			}
			return rename(i_from, i_to) == 0 ? Outcomes::Success : Fail(o_problem, "move aside", i_from, errno);
		}
		if (link(i_from, i_to) != 0)
		{
			const int error = errno;
			Fail(o_problem, "move aside", i_from, error);
			return error == EEXIST ? Outcomes::InvalidFile : Outcomes::Failure;
		}
		if (unlink(i_from) != 0)
		{
			return Fail(o_problem, "move aside", i_from, errno);
		}
		return Outcomes::Success;
	}
}
