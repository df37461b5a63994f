// The Windows half of cFileLock: LockFileEx over the whole range of the open file, which two
// handles of one process contend for as two processes do.
#include "../cFileLock.h"

#include "../Os.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

namespace brenvik::Sync
{
	cOutcome cFileLock::Lock(const char* const i_path, std::string& o_problem)
	{
		Unlock();
		const HANDLE file = CreateFileW(Windows::AsWide(Os::Utf8ToUtf16(i_path)), GENERIC_READ | GENERIC_WRITE,
			FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
			nullptr);
		if (file == INVALID_HANDLE_VALUE)
		{
			o_problem = Os::Platform::SystemFailureText("open the lock file", i_path, "", GetLastError());
			return Outcomes::Failure;
		}
		OVERLAPPED whole{};
		if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
		{
			o_problem = Os::Platform::SystemFailureText("lock the file", i_path, "", GetLastError());
			CloseHandle(file);
			return Outcomes::Failure;
		}
		m_file = reinterpret_cast<intptr_t>(file);
		return Outcomes::Success;
	}

	void cFileLock::Unlock()
	{
		if (m_file == -1)
		{
			return;
		}
		const HANDLE file = reinterpret_cast<HANDLE>(m_file);
		OVERLAPPED whole{};
		UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
		CloseHandle(file);
		m_file = -1;
	}
}
