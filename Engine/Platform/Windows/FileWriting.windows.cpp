/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, which
 * keeps its old contents until this last step. A second operation renames a file but refuses a
 * taken name. Failures return an outcome with their text in o_problem, and those after the
 * temporary file's creation also delete it.
 */
#include "../FileWriting.h"

#include "../Os.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

#include <cstdint>
#include <string>

namespace brenvik::Os
{
	namespace
	{
		tBeforeReplaceHook s_beforeReplaceHook = nullptr;

		cOutcome Fail(
			std::string& o_problem, const char* const i_attempt, const std::string& i_path, const DWORD i_error)
		{
			o_problem = Platform::SystemFailureText(i_attempt, i_path.c_str(), "", i_error);
			return Outcomes::Failure;
		}

		// On false the caller takes the reason from GetLastError, so no other system call may come
		// between. Size 0 succeeds at once and leaves an empty file.
		bool WriteAll(const HANDLE i_file, const uint8_t* i_bytes, size_t i_size)
		{
			while (i_size > 0)
			{
				const DWORD request = i_size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(i_size);
				DWORD written = 0;
				if (!WriteFile(i_file, i_bytes, request, &written, nullptr) || written == 0)
				{
					return false;
				}
				i_bytes += written;
				i_size -= written;
			}
			return true;
		}

		// The temporary file's bytes, on disk and closed; the caller removes it on any failure.
		cOutcome WriteTemporary(const HANDLE i_file, const std::string& i_temporary, const void* const i_data,
			const size_t i_size, std::string& o_problem)
		{
			if (!WriteAll(i_file, static_cast<const uint8_t*>(i_data), i_size))
			{
				// Saved first because CloseHandle may change the last error. The handle must be
				// closed here, or the caller could not delete the file.
				const DWORD error = GetLastError();
				CloseHandle(i_file);
				return Fail(o_problem, "write the file", i_temporary, error);
			}
			if (!FlushFileBuffers(i_file))
			{
				const DWORD error = GetLastError();
				CloseHandle(i_file);
				return Fail(o_problem, "flush the file", i_temporary, error);
			}
			if (!CloseHandle(i_file))
			{
				return Fail(o_problem, "close the file", i_temporary, GetLastError());
			}
			return Outcomes::Success;
		}
	}

	cOutcome WriteFileAtomically(
		const char* const i_path, const void* const i_data, const size_t i_size, std::string& o_problem)
	{
		const std::u16string path = Utf8ToUtf16(i_path);
		// The attributes are those of the path itself, so a link shows as a reparse point and is
		// refused. A failed query, as for a target that does not exist yet, goes on to the steps
		// below.
		const DWORD attributes = GetFileAttributesW(Windows::AsWide(path));
		if (attributes != INVALID_FILE_ATTRIBUTES &&
			(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
		{
			o_problem = Platform::Quoted(i_path);
			o_problem += " is not a regular file, so it is not replaced";
			return Outcomes::InvalidFile;
		}
		// A name of this process and moment, created new so that nothing else is ever overwritten.
		const std::string temporary = std::string(i_path) + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
			std::to_string(GetTickCount64());
		// For save.dat, process 1234 and tick count 5000 the name is save.dat.tmp-1234-5000, in
		// the target's own folder.
		const std::u16string temporaryPath = Utf8ToUtf16(temporary.c_str());
		const HANDLE file = CreateFileW(
			Windows::AsWide(temporaryPath), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
		if (file == INVALID_HANDLE_VALUE)
		{
			return Fail(o_problem, "create a temporary file for", i_path, GetLastError());
		}
		if (const cOutcome outcome = WriteTemporary(file, temporary, i_data, i_size, o_problem); !outcome)
		{
			DeleteFileW(Windows::AsWide(temporaryPath));
			return outcome;
		}
		// The temporary file is complete and closed here, and the target not yet replaced.
		if (s_beforeReplaceHook)
		{
			s_beforeReplaceHook(temporary.c_str());
		}
		if (!MoveFileExW(Windows::AsWide(temporaryPath), Windows::AsWide(path),
				MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
		{
			const DWORD error = GetLastError();
			DeleteFileW(Windows::AsWide(temporaryPath));
			return Fail(o_problem, "rename a temporary file over", i_path, error);
		}
		return Outcomes::Success;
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
		// Called for its text alone; the outcome is chosen below, with InvalidFile standing for a
		// taken target name.
		Fail(o_problem, "move aside", i_from, error);
		if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
		{
			return Outcomes::FileNotFound;
		}
		return (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ? Outcomes::InvalidFile
																			 : Outcomes::Failure;
	}

	// The hook stays in place for later writes; null turns it off.
	void SetBeforeReplaceHook(const tBeforeReplaceHook i_hook)
	{
		s_beforeReplaceHook = i_hook;
	}
}
