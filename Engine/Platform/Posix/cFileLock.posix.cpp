// The POSIX half of cFileLock: flock on the open file, which two descriptors of one process
// contend for as two processes do.
#include "../cFileLock.h"

#include "../OsPlatform.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brenvik::Sync
{
	cOutcome cFileLock::Lock(const char* const i_path, std::string& o_problem)
	{
		Unlock();
		const int file = open(i_path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
		if (file < 0)
		{
			o_problem = Os::Platform::SystemFailureText("open the lock file", i_path, "", static_cast<uint32_t>(errno));
			return Outcomes::Failure;
		}
		int locked = 0;
		do
		{
			locked = flock(file, LOCK_EX);
		} while (locked != 0 && errno == EINTR);
		if (locked != 0)
		{
			o_problem = Os::Platform::SystemFailureText("lock the file", i_path, "", static_cast<uint32_t>(errno));
			close(file);
			return Outcomes::Failure;
		}
		m_file = file;
		return Outcomes::Success;
	}

	void cFileLock::Unlock()
	{
		if (m_file >= 0)
		{
			// Closing the last descriptor releases the lock.
			close(static_cast<int>(m_file));
			m_file = -1;
		}
	}
}
