// The Windows half of AtomicFile: CreateFileW with CREATE_NEW, WriteFile, FlushFileBuffers,
// CloseHandle, then MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which
// returns only once the move is on the disk.
#include "../AtomicFile.h"

#include "../AtomicFilePlatform.h"
#include "../Os.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

#include <string>

namespace
{
	using namespace brenvik;
	using namespace brenvik::Os::Platform;

	// Only a name taken by someone else is tried again, so a few attempts are plenty.
	constexpr unsigned TemporaryAttempts = 16;

	// Names both files in the message: i_path is the temporary file the call failed on, i_target
	// the file the caller wants replaced. The result is Failure on every call, so callers can
	// return it directly.
	cOutcome DescribeSystemFailure(const char* const i_attempt, const std::string& i_path, const char* const i_target,
		const DWORD i_error, std::string* const o_errorMessage)
	{
		const std::string detail = std::string(" for ") + Quoted(i_target);
		Describe(o_errorMessage, SystemFailureText(i_attempt, i_path.c_str(), detail.c_str(), i_error));
		return Outcomes::Failure;
	}

	// Opened without following a reparse point, so that a link is judged as itself. A device
	// (NUL, COM1), a pipe or a directory is refused; nothing at the path is fine.
	cOutcome CheckReplaceable(
		const char* const i_path, const std::u16string& i_widePath, std::string* const o_errorMessage)
	{
		// Access 0 is enough to query the type and attributes without reading the file.
		// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory at all, so that it
		// can be refused below as not regular.
		const HANDLE file =
			CreateFileW(Windows::AsWide(i_widePath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
				OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
		if (file == INVALID_HANDLE_VALUE)
		{
			const DWORD error = GetLastError();
			// A missing folder is left for the temporary file's creation to report.
			if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
			{
				return Outcomes::Success;
			}
			Describe(o_errorMessage, SystemFailureText("open the file", i_path, " to replace it", error));
			return Outcomes::Failure;
		}
		BY_HANDLE_FILE_INFORMATION information{};
		// The type is asked first, so a device or pipe is refused without querying its attributes.
		// A failed attribute query also counts as not regular.
		const bool isRegular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
			(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
		CloseHandle(file);
		return isRegular ? Outcomes::Success : AtomicFile::Platform::DescribeNotRegular(i_path, o_errorMessage);
	}

	// Never opens anything that already exists.
	HANDLE CreateTemporary(const char* const i_path, std::u16string& o_widePath, std::string& o_temporaryPath,
		std::string* const o_errorMessage)
	{
		for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt)
		{
			o_temporaryPath = AtomicFile::Platform::MakeTemporaryPath(i_path, attempt);
			o_widePath = Os::Utf8ToUtf16(o_temporaryPath.c_str());
			// Share mode 0 keeps other programs from opening the file while it is being filled.
			const HANDLE file = CreateFileW(Windows::AsWide(o_widePath), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
				FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
			if (file != INVALID_HANDLE_VALUE)
			{
				return file;
			}
			const DWORD error = GetLastError();
			if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
			{
				DescribeSystemFailure("create the temporary file", o_temporaryPath, i_path, error, o_errorMessage);
				return INVALID_HANDLE_VALUE;
			}
		}
		// Reached only when every attempt, 0 to 15, found its name taken; the message names the
		// last one tried.
		DescribeSystemFailure("create the temporary file", o_temporaryPath, i_path, ERROR_FILE_EXISTS, o_errorMessage);
		return INVALID_HANDLE_VALUE;
	}

	// One WriteFile request carries a 32-bit count, and may write fewer bytes than asked for.
	cOutcome WriteAll(const HANDLE i_file, const std::string& i_temporaryPath, const char* const i_path,
		const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		const auto* const bytes = static_cast<const uint8_t*>(i_bytes);
		size_t writtenCount = 0;
		while (writtenCount < i_size)
		{
			const size_t remaining = i_size - writtenCount;
			// Capped at 0x40000000 bytes (1 GiB) so that the count fits a DWORD: 2.5 GiB goes out
			// as 1, 1 and 0.5 GiB if each request is written in full.
			const DWORD request = remaining > 0x40000000u ? 0x40000000u : static_cast<DWORD>(remaining);
			DWORD count = 0;
			// A call that succeeds but writes nothing is a failure too, since without progress the
			// loop would never end.
			if (!WriteFile(i_file, bytes + writtenCount, request, &count, nullptr) || count == 0)
			{
				return DescribeSystemFailure(
					"write the temporary file", i_temporaryPath, i_path, GetLastError(), o_errorMessage);
			}
			writtenCount += count;
		}
		return Outcomes::Success;
	}

	// Takes over the handle and closes it whether or not the write worked, so the caller must not
	// use it afterwards. The first failure is the one reported.
	cOutcome FillTemporary(const HANDLE i_file, const std::string& i_temporaryPath, const char* const i_path,
		const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		cOutcome outcome = WriteAll(i_file, i_temporaryPath, i_path, i_bytes, i_size, o_errorMessage);
		// The bytes must reach the disk before the rename, or a power loss could leave the
		// target's name on incomplete contents.
		if (outcome.Succeeded() && !FlushFileBuffers(i_file))
		{
			outcome = DescribeSystemFailure(
				"flush the temporary file", i_temporaryPath, i_path, GetLastError(), o_errorMessage);
		}
		// CloseHandle stands first in the condition so that an earlier failure cannot skip it; its
		// own error counts only if all went well before.
		if (!CloseHandle(i_file) && outcome.Succeeded())
		{
			outcome = DescribeSystemFailure(
				"close the temporary file", i_temporaryPath, i_path, GetLastError(), o_errorMessage);
		}
		return outcome;
	}
}

namespace brenvik::AtomicFile::Platform
{
	unsigned long CurrentProcessNumber()
	{
		return static_cast<unsigned long>(GetCurrentProcessId());
	}

	// Checks the target, creates the temporary file, fills it, then moves it over the target. The
	// target is not written to before the move, so a failure in an earlier step leaves its old
	// contents in place.
	cOutcome Replace(
		const char* const i_path, const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		const std::u16string widePath = Os::Utf8ToUtf16(i_path);
		const cOutcome replaceable = CheckReplaceable(i_path, widePath, o_errorMessage);
		if (replaceable.Failed())
		{
			return replaceable;
		}
		std::u16string wideTemporaryPath;
		std::string temporaryPath;
		const HANDLE file = CreateTemporary(i_path, wideTemporaryPath, temporaryPath, o_errorMessage);
		if (file == INVALID_HANDLE_VALUE)
		{
			return Outcomes::Failure;
		}
		const cOutcome filled = FillTemporary(file, temporaryPath, i_path, i_bytes, i_size, o_errorMessage);
		if (filled.Failed())
		{
			// Works only because FillTemporary has already closed the handle, which was opened
			// without delete sharing.
			DeleteFileW(Windows::AsWide(wideTemporaryPath));
			return filled;
		}
		if (!MoveFileExW(Windows::AsWide(wideTemporaryPath), Windows::AsWide(widePath),
				MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
		{
			// Read before DeleteFileW, which may overwrite the thread's last error.
			const DWORD error = GetLastError();
			DeleteFileW(Windows::AsWide(wideTemporaryPath));
			return DescribeSystemFailure("rename the temporary file", temporaryPath, i_path, error, o_errorMessage);
		}
		return Outcomes::Success;
	}
}
