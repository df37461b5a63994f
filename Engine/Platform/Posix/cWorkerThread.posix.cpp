// The POSIX thread. Join waits on an "ended" event that the thread signals as its last act, so a
// time limit runs on the monotonic clock (pthread_timedjoin_np would take a wall-clock deadline),
// and then joins a thread that is already leaving.
#include "Platform/cWorkerThread.h"

#include <atomic>
#include <cerrno>
#include <new>

#include <pthread.h>

namespace brenvik::Sync
{
	struct sThreadHandle
	{
		pthread_t thread{};
		cWaitableEvent ended;
		// Written by the thread before it signals ended; stays 0 when it was cancelled.
		uint32_t exitCode = 0;
		// Valid until the thread has signalled the record's copiedEvent.
		sThreadLaunchData* launchData = nullptr;
		bool hasBeenJoined = false;
		// The owning object and the thread: a thread let go of while running still signals
		// and frees its handle when it ends.
		std::atomic<uint8_t> shareCount{2};
	};
}

namespace
{
	using namespace brenvik;

	void DropShare(Sync::sThreadHandle& io_handle)
	{
		if (io_handle.shareCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			delete &io_handle;
		}
	}

	// Its destructor is the thread's last act, on return and when the thread is cancelled.
	class cThreadEnd
	{
	public:
		explicit cThreadEnd(Sync::sThreadHandle& io_handle) : m_handle(io_handle) {}
		~cThreadEnd()
		{
			m_handle.ended.Set();
			DropShare(m_handle);
		}
		cThreadEnd(const cThreadEnd&) = delete;
		cThreadEnd& operator=(const cThreadEnd&) = delete;

	private:
		Sync::sThreadHandle& m_handle;
	};

	void* RunThread(void* const io_handle)
	{
		auto& handle = *static_cast<Sync::sThreadHandle*>(io_handle);
		const cThreadEnd end(handle);
		handle.exitCode = Sync::ThreadTrampoline(*handle.launchData);
		return nullptr;
	}
}

namespace brenvik::Sync
{
	cOutcome cWorkerThread::CreateThread(sThreadLaunchData& io_launchData, uint32_t& o_systemError)
	{
		auto* const handle = new (std::nothrow) sThreadHandle;
		if (handle == nullptr)
		{
			o_systemError = ENOMEM;
			return Outcomes::Failure;
		}
		if (const uint32_t error = handle->ended.CreateHandle(eResetMode::Manual, eStartState::Clear); error != 0)
		{
			delete handle;
			o_systemError = error;
			return Outcomes::Failure;
		}
		handle->launchData = &io_launchData;
		if (const int error = pthread_create(&handle->thread, nullptr, &RunThread, handle); error != 0)
		{
			delete handle;
			o_systemError = static_cast<uint32_t>(error);
			return Outcomes::Failure;
		}
		m_handle = handle;
		return Outcomes::Success;
	}

	cOutcome cWorkerThread::WaitForEnd(const uint32_t i_timeLimit_ms, uint32_t& o_systemError)
	{
		if (m_handle->hasBeenJoined)
		{
			return Outcomes::Success;
		}
		if (const cOutcome ended = m_handle->ended.WaitOnHandle(i_timeLimit_ms, o_systemError); ended.Failed())
		{
			return ended;
		}
		if (const int error = pthread_join(m_handle->thread, nullptr); error != 0)
		{
			o_systemError = static_cast<uint32_t>(error);
			return Outcomes::Failure;
		}
		m_handle->hasBeenJoined = true;
		return Outcomes::Success;
	}

	// Only a last resort, for a start whose handshake failed: cancellation takes effect at the
	// thread's next cancellation point rather than at once, so the thread may still read its
	// start record after Start has returned, and it unwinds through code that never expected
	// to stop half-way (its work half done, anything it shares left as it was).
	uint32_t cWorkerThread::ForciblyTerminate()
	{
		return static_cast<uint32_t>(pthread_cancel(m_handle->thread));
	}

	uint32_t cWorkerThread::ReleaseHandle()
	{
		sThreadHandle* const handle = m_handle;
		m_handle = nullptr;
		// A thread still running is let go of, not waited for; it frees its share as it ends.
		const int error = handle->hasBeenJoined ? 0 : pthread_detach(handle->thread);
		DropShare(*handle);
		return static_cast<uint32_t>(error);
	}

	bool cWorkerThread::ReadExitCode(uint32_t& o_exitCode) const
	{
		if (!m_handle->hasBeenJoined)
		{
			return false;
		}
		o_exitCode = m_handle->exitCode;
		return true;
	}
}
