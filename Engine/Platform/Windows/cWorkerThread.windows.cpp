// The Windows thread: _beginthreadex, so that the C runtime is set up for the new thread, and
// its handle for the wait, the exit code and the forced end.
#include "Platform/cWorkerThread.h"

#include "WaitResult.windows.h"
#include "WindowsApi.h"

#include <cstdlib>

#include <process.h>

namespace
{
	using namespace brenvik;

	HANDLE ToHandle(Sync::sThreadHandle* const i_handle)
	{
		return reinterpret_cast<HANDLE>(i_handle);
	}

	// Returning ends the thread through _endthreadex with the trampoline's exit code.
	unsigned __stdcall RunThread(void* const io_launchData)
	{
		return Sync::ThreadTrampoline(*static_cast<Sync::sThreadLaunchData*>(io_launchData));
	}

	bool HasEnded(const HANDLE i_thread)
	{
		return WaitForSingleObject(i_thread, 0) == WAIT_OBJECT_0;
	}
}

namespace brenvik::Sync
{
	cOutcome cWorkerThread::CreateThread(sThreadLaunchData& io_launchData, uint32_t& o_systemError)
	{
		_doserrno = 0;
		const uintptr_t thread = _beginthreadex(nullptr, 0, &RunThread, &io_launchData, 0, nullptr);
		if (thread == 0)
		{
			// The runtime saves the system's error only when a system call failed; a refusal of
			// its own (an invalid argument, no memory) leaves none, and so no reason to name.
			o_systemError = static_cast<uint32_t>(_doserrno);
			return Outcomes::Failure;
		}
		m_handle = reinterpret_cast<sThreadHandle*>(thread);
		return Outcomes::Success;
	}

	cOutcome cWorkerThread::WaitForEnd(const uint32_t i_timeLimit_ms, uint32_t& o_systemError)
	{
		return ToWaitOutcome(WaitForSingleObject(ToHandle(m_handle), i_timeLimit_ms), o_systemError);
	}

	// Only a last resort, for a start whose handshake failed: the thread stops wherever it is,
	// and whatever it held (a lock, half-written data) stays as it was.
	uint32_t cWorkerThread::ForciblyTerminate()
	{
		return TerminateThread(ToHandle(m_handle), 0) ? 0 : GetLastError();
	}

	uint32_t cWorkerThread::ReleaseHandle()
	{
		const HANDLE thread = ToHandle(m_handle);
		m_handle = nullptr;
		return ::CloseHandle(thread) ? 0 : GetLastError();
	}

	bool cWorkerThread::ReadExitCode(uint32_t& o_exitCode) const
	{
		const HANDLE thread = ToHandle(m_handle);
		DWORD exitCode = 0;
		if (!HasEnded(thread) || !GetExitCodeThread(thread, &exitCode))
		{
			return false;
		}
		o_exitCode = exitCode;
		return true;
	}
}
