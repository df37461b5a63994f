/*
 * Replaces a file's contents through a temporary in the same folder, and moves a file or folder to
 * a name that must be free. A write fills the temporary, syncs and closes it, runs the hook if one
 * is set, renames it over the target and then syncs the folder. Syncing before the rename keeps
 * the target's name from leading to bytes that have not reached the disk. Failed system calls go
 * through Fail, which puts the text in o_problem.
 */
#include "../FileWriting.h"

#include "../OsPlatform.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik::Os
{
	namespace
	{
		// Null means no hook. WriteFileAtomically calls it with the temporary's path once that
		// file is complete and closed, just before the rename.
		tBeforeReplaceHook s_beforeReplaceHook = nullptr;

		cOutcome Fail(std::string& o_problem, const char* const i_attempt, const std::string& i_path, const int i_error)
		{
			o_problem = Platform::SystemFailureText(i_attempt, i_path.c_str(), "", static_cast<uint32_t>(i_error));
			return Outcomes::Failure;
		}

		// One write may take fewer bytes than asked, so the pointer and the remaining size advance
		// together: after 60 of 100 bytes, the next call asks for 40.
		bool WriteAll(const int i_file, const uint8_t* i_bytes, size_t i_size, int& o_error)
		{
			while (i_size > 0)
			{
				const ssize_t written = write(i_file, i_bytes, i_size);
				if (written < 0 && errno == EINTR)
				{
					continue;
				}
				if (written <= 0)
				{
					// A write of 0 bytes sets no errno, so it is reported as a full disk; going
					// round again could loop forever.
					o_error = written < 0 ? errno : ENOSPC;
					return false;
				}
				i_bytes += written;
				i_size -= static_cast<size_t>(written);
			}
			return true;
		}

		// The temporary file's bytes, on disk and closed; it is removed on any failure.
		cOutcome WriteTemporary(const int i_file, const std::string& i_temporary, const void* const i_data,
			const size_t i_size, std::string& o_problem)
		{
			int error = 0;
			if (!WriteAll(i_file, static_cast<const uint8_t*>(i_data), i_size, error))
			{
				close(i_file);
				return Fail(o_problem, "write the file", i_temporary, error);
			}
			if (fsync(i_file) != 0)
			{
				// Kept before close, which may overwrite errno.
				error = errno;
				close(i_file);
				return Fail(o_problem, "sync the file", i_temporary, error);
			}
			if (close(i_file) != 0)
			{
				return Fail(o_problem, "close the file", i_temporary, errno);
			}
			return Outcomes::Success;
		}

		// The folder's entry of the rename reaches the disk too; a failure here loses nothing already written.
		void SyncFolderOf(const std::string& i_path)
		{
			const size_t slash = i_path.rfind('/');
			const std::string folder = slash == std::string::npos ? "." : i_path.substr(0, slash + 1);
			const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
			if (directory >= 0)
			{
				fsync(directory);
				close(directory);
			}
		}
	}

	cOutcome WriteFileAtomically(
		const char* const i_path, const void* const i_data, const size_t i_size, std::string& o_problem)
	{
		struct stat status = {};
		// lstat looks at a link itself, so a symbolic link is refused as well. A path that does
		// not exist yet fails lstat and goes on to be created.
		if (lstat(i_path, &status) == 0 && !S_ISREG(status.st_mode))
		{
			o_problem = Platform::Quoted(i_path);
			o_problem += " is not a regular file, so it is not replaced";
			return Outcomes::InvalidFile;
		}
		// mkstemp makes the file new, private and not guessable, in the target's folder.
		std::string temporary = std::string(i_path) + ".tmp-XXXXXX";
		// mkostemp overwrites the six X's in place, so it needs a writable, null-terminated copy;
		// the name it chose is read back below.
		std::vector<char> pattern(temporary.begin(), temporary.end());
		pattern.push_back('\0');
		const int file = mkostemp(pattern.data(), O_CLOEXEC);
		if (file < 0)
		{
			return Fail(o_problem, "create a temporary file for", i_path, errno);
		}
		temporary.assign(pattern.data());
		// WriteTemporary has closed the descriptor on either result, so only the name is left to
		// remove.
		if (const cOutcome outcome = WriteTemporary(file, temporary, i_data, i_size, o_problem); !outcome)
		{
			unlink(temporary.c_str());
			return outcome;
		}
		if (s_beforeReplaceHook)
		{
			s_beforeReplaceHook(temporary.c_str());
		}
		if (rename(temporary.c_str(), i_path) != 0)
		{
			const int error = errno;
			unlink(temporary.c_str());
			return Fail(o_problem, "rename a temporary file over", i_path, error);
		}
		SyncFolderOf(i_path);
		return Outcomes::Success;
	}

	cOutcome MoveWithoutReplacing(const char* const i_from, const char* const i_to, std::string& o_problem)
	{
		// A hard link fails on a taken name; a folder cannot be linked, so it is renamed after a check.
		struct stat status = {};
		if (lstat(i_from, &status) != 0)
		{
			// Copied at once, because building the text in Fail may change errno.
			const int error = errno;
			Fail(o_problem, "move aside", i_from, error);
			return error == ENOENT ? Outcomes::FileNotFound : Outcomes::Failure;
		}
		if (S_ISDIR(status.st_mode))
		{
			// rename would replace an empty folder at i_to without an error, so a taken name has
			// to be caught first.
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
		// Until this succeeds both names lead to the same file, so a failure here loses no
		// contents.
		if (unlink(i_from) != 0)
		{
			return Fail(o_problem, "move aside", i_from, errno);
		}
		return Outcomes::Success;
	}

	void SetBeforeReplaceHook(const tBeforeReplaceHook i_hook)
	{
		s_beforeReplaceHook = i_hook;
	}
}
