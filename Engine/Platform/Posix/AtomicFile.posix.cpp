// The POSIX half of AtomicFile: open with O_EXCL, write, fsync, close, rename, then a sync of
// the folder so that the rename itself survives a power cut.
#include "../AtomicFile.h"

#include "../AtomicFilePlatform.h"
#include "../OsPlatform.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	using namespace brenvik;
	using namespace brenvik::Os::Platform;

	// Only a name taken by someone else is tried again, so a few attempts are plenty.
	constexpr unsigned TemporaryAttempts = 16;
	constexpr mode_t NewFileMode = 0666;

	cOutcome DescribeSystemFailure(const char* const i_attempt, const std::string& i_path, const char* const i_target,
		const int i_error, std::string* const o_errorMessage)
	{
		const std::string detail = std::string(" for ") + Quoted(i_target);
		Describe(o_errorMessage,
			SystemFailureText(i_attempt, i_path.c_str(), detail.c_str(), static_cast<uint32_t>(i_error)));
		return Outcomes::Failure;
	}

	// What stands at the path now: its mode, or 0 when nothing does. Only a regular file or a
	// link (which the rename replaces) may be replaced.
	cOutcome CheckReplaceable(const char* const i_path, mode_t& o_mode, std::string* const o_errorMessage)
	{
		o_mode = 0;
		struct stat status;
		if (lstat(i_path, &status) != 0)
		{
			const int error = errno;
			if (error == ENOENT)
			{
				return Outcomes::Success;
			}
			Describe(o_errorMessage,
				SystemFailureText(
					"get the status of the file", i_path, " to replace it", static_cast<uint32_t>(error)));
			return Outcomes::Failure;
		}
		if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
		{
			return AtomicFile::Platform::DescribeNotRegular(i_path, o_errorMessage);
		}
		o_mode = S_ISREG(status.st_mode) ? status.st_mode & 07777 : 0;
		return Outcomes::Success;
	}

	// Never opens anything that already exists, so a planted link or FIFO cannot redirect it.
	int CreateTemporary(const char* const i_path, std::string& o_temporaryPath, std::string* const o_errorMessage)
	{
		for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt)
		{
			o_temporaryPath = AtomicFile::Platform::MakeTemporaryPath(i_path, attempt);
			const int file = open(
				o_temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, NewFileMode);
			if (file >= 0)
			{
				return file;
			}
			const int error = errno;
			if (error != EEXIST && error != EINTR)
			{
				DescribeSystemFailure("create the temporary file", o_temporaryPath, i_path, error, o_errorMessage);
				return -1;
			}
		}
		DescribeSystemFailure("create the temporary file", o_temporaryPath, i_path, EEXIST, o_errorMessage);
		return -1;
	}

	cOutcome WriteAll(const int i_file, const std::string& i_temporaryPath, const char* const i_path,
		const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		const auto* const bytes = static_cast<const uint8_t*>(i_bytes);
		size_t writtenCount = 0;
		while (writtenCount < i_size)
		{
			const ssize_t count = write(i_file, bytes + writtenCount, i_size - writtenCount);
			if (count < 0)
			{
				const int error = errno;
				if (error == EINTR)
				{
					continue;
				}
				return DescribeSystemFailure(
					"write the temporary file", i_temporaryPath, i_path, error, o_errorMessage);
			}
			writtenCount += static_cast<size_t>(count);
		}
		return Outcomes::Success;
	}

	// The mode of the file it replaces, so that a replaced file keeps who may read it.
	cOutcome FinishTemporary(const int i_file, const std::string& i_temporaryPath, const char* const i_path,
		const mode_t i_oldMode, std::string* const o_errorMessage)
	{
		if (i_oldMode != 0 && fchmod(i_file, i_oldMode) != 0)
		{
			return DescribeSystemFailure(
				"set the mode of the temporary file", i_temporaryPath, i_path, errno, o_errorMessage);
		}
		if (fsync(i_file) != 0)
		{
			return DescribeSystemFailure("sync the temporary file", i_temporaryPath, i_path, errno, o_errorMessage);
		}
		return Outcomes::Success;
	}

	cOutcome FillTemporary(const int i_file, const std::string& i_temporaryPath, const char* const i_path,
		const void* const i_bytes, const size_t i_size, const mode_t i_oldMode, std::string* const o_errorMessage)
	{
		const cOutcome written = WriteAll(i_file, i_temporaryPath, i_path, i_bytes, i_size, o_errorMessage);
		const cOutcome finished =
			written.Succeeded() ? FinishTemporary(i_file, i_temporaryPath, i_path, i_oldMode, o_errorMessage) : written;
		// Not retried on EINTR: Linux has released the descriptor whatever close reports. A
		// file system may report a failed write only here (NFS, a full quota).
		if (close(i_file) != 0 && finished.Succeeded())
		{
			return DescribeSystemFailure("close the temporary file", i_temporaryPath, i_path, errno, o_errorMessage);
		}
		return finished;
	}

	// Best effort: the file is already in place, and a folder that cannot be synced (some
	// file systems refuse) changes nothing about it.
	void SyncFolderOf(const char* const i_path)
	{
		const std::string path(i_path);
		const size_t slash = path.find_last_of('/');
		const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
		const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (directory >= 0)
		{
			fsync(directory);
			close(directory);
		}
	}
}

namespace brenvik::AtomicFile::Platform
{
	unsigned long CurrentProcessNumber()
	{
		return static_cast<unsigned long>(getpid());
	}

	cOutcome Replace(
		const char* const i_path, const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		mode_t oldMode = 0;
		const cOutcome replaceable = CheckReplaceable(i_path, oldMode, o_errorMessage);
		if (replaceable.Failed())
		{
			return replaceable;
		}
		std::string temporaryPath;
		const int file = CreateTemporary(i_path, temporaryPath, o_errorMessage);
		if (file < 0)
		{
			return Outcomes::Failure;
		}
		const cOutcome filled = FillTemporary(file, temporaryPath, i_path, i_bytes, i_size, oldMode, o_errorMessage);
		if (filled.Failed())
		{
			unlink(temporaryPath.c_str());
			return filled;
		}
		if (rename(temporaryPath.c_str(), i_path) != 0)
		{
			const int error = errno;
			unlink(temporaryPath.c_str());
			return DescribeSystemFailure("rename the temporary file", temporaryPath, i_path, error, o_errorMessage);
		}
		SyncFolderOf(i_path);
		return Outcomes::Success;
	}
}
