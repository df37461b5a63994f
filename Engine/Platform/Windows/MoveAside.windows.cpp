/*
 * Renames a file on disk without ever overwriting another, and sorts the system's error into
 * outcomes: a missing source or folder is FileNotFound, a taken name InvalidFile, the rest
 * Failure. Each failure also fills o_problem.
 */
#include "../MoveAside.h"

#include "../Os.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

#include <cstdint>
#include <string>

namespace brenvik::Os
{
	namespace
	{
		cOutcome Fail(
			std::string& o_problem, const char* const i_attempt, const std::string& i_path, const DWORD i_error)
		{
			o_problem = Platform::SystemFailureText(i_attempt, i_path.c_str(), "", i_error);
			return Outcomes::Failure;
		}
	}

	cOutcome MoveWithoutReplacing(const char* const i_from, const char* const i_to, std::string& o_problem)
	{
		// Without MOVEFILE_REPLACE_EXISTING a taken name fails the move.
		if (MoveFileExW(
				Windows::AsWide(Utf8ToUtf16(i_from)), Windows::AsWide(Utf8ToUtf16(i_to)), MOVEFILE_WRITE_THROUGH))
		{
			return Outcomes::Success;
		}
		const DWORD error = GetLastError();
		// Called for its text alone, as the outcome is chosen below; the error was saved first
		// because later calls may change it.
		Fail(o_problem, "move aside", i_from, error);
		if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
		{
			return Outcomes::FileNotFound;
		}
		return (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ? Outcomes::InvalidFile
																			 : Outcomes::Failure;
	}
}
