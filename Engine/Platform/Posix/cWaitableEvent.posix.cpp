// The POSIX event: a flag under a mutex, with a condition variable on the monotonic clock so
// that changing the wall clock neither shortens nor stretches a time limit.
#include "Platform/cWaitableEvent.h"

#include "Platform/Os.h"

#include <cerrno>
#include <ctime>
#include <new>

#include <pthread.h>

namespace brenvik::Sync
{
	const char* const SystemName = "Linux";

	struct sEventHandle
	{
		pthread_mutex_t mutex;
		pthread_cond_t condition;
		bool isSignalled;
		bool isManualReset;
	};
}

namespace
{
	using namespace brenvik;

	int InitialiseMonotonicCondition(pthread_cond_t& o_condition)
	{
		pthread_condattr_t attributes;
		int error = pthread_condattr_init(&attributes);
		if (error != 0)
		{
			return error;
		}
		error = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
		if (error == 0)
		{
			error = pthread_cond_init(&o_condition, &attributes);
		}
		pthread_condattr_destroy(&attributes);
		return error;
	}

	// 0, or the error of reading the clock.
	uint32_t GetDeadline(const uint32_t i_timeLimit_ms, timespec& o_deadline)
	{
		if (clock_gettime(CLOCK_MONOTONIC, &o_deadline) != 0)
		{
			return Os::GetLastSystemError();
		}
		constexpr long nanosecondsPerSecond = 1000000000;
		o_deadline.tv_sec += static_cast<time_t>(i_timeLimit_ms / 1000);
		o_deadline.tv_nsec += static_cast<long>(i_timeLimit_ms % 1000) * 1000000;
		if (o_deadline.tv_nsec >= nanosecondsPerSecond)
		{
			o_deadline.tv_sec += 1;
			o_deadline.tv_nsec -= nanosecondsPerSecond;
		}
		return 0;
	}

	// Unlocks also when the waiting thread is cancelled inside the wait (the forced end of a
	// thread whose start went wrong), so the event stays usable for everyone else.
	class cLockedMutex
	{
	public:
		explicit cLockedMutex(pthread_mutex_t& io_mutex) : m_mutex(io_mutex) {}
		~cLockedMutex() { pthread_mutex_unlock(&m_mutex); }
		cLockedMutex(const cLockedMutex&) = delete;
		cLockedMutex& operator=(const cLockedMutex&) = delete;

	private:
		pthread_mutex_t& m_mutex;
	};
}

namespace brenvik::Sync
{
	uint32_t cWaitableEvent::CreateHandle(const eResetMode i_resetMode, const eStartState i_startState)
	{
		auto* const handle = new (std::nothrow) sEventHandle{};
		if (handle == nullptr)
		{
			return ENOMEM;
		}
		handle->isSignalled = i_startState == eStartState::Set;
		handle->isManualReset = i_resetMode == eResetMode::Manual;
		if (const int error = pthread_mutex_init(&handle->mutex, nullptr); error != 0)
		{
			delete handle;
			return static_cast<uint32_t>(error);
		}
		if (const int error = InitialiseMonotonicCondition(handle->condition); error != 0)
		{
			pthread_mutex_destroy(&handle->mutex);
			delete handle;
			return static_cast<uint32_t>(error);
		}
		m_handle = handle;
		return 0;
	}

	cOutcome cWaitableEvent::WaitOnHandle(const uint32_t i_timeLimit_ms, uint32_t& o_systemError)
	{
		const bool hasLimit = i_timeLimit_ms != NoTimeLimit;
		timespec deadline{};
		if (hasLimit)
		{
			o_systemError = GetDeadline(i_timeLimit_ms, deadline);
			if (o_systemError != 0)
			{
				return Outcomes::Failure;
			}
		}
		sEventHandle& handle = *m_handle;
		if (const int error = pthread_mutex_lock(&handle.mutex); error != 0)
		{
			o_systemError = static_cast<uint32_t>(error);
			return Outcomes::Failure;
		}
		const cLockedMutex lock(handle.mutex);
		// Wake-ups without a signal, and signals another waiter took first, wait again.
		int error = 0;
		while (!handle.isSignalled && error == 0)
		{
			error = hasLimit ? pthread_cond_timedwait(&handle.condition, &handle.mutex, &deadline)
							 : pthread_cond_wait(&handle.condition, &handle.mutex);
		}
		if (handle.isSignalled)
		{
			if (!handle.isManualReset)
			{
				handle.isSignalled = false;
			}
			return Outcomes::Success;
		}
		if (error == ETIMEDOUT)
		{
			return Outcomes::TimedOut;
		}
		o_systemError = static_cast<uint32_t>(error);
		return Outcomes::Failure;
	}

	uint32_t cWaitableEvent::SignalHandle()
	{
		if (m_handle == nullptr)
		{
			return EINVAL;
		}
		sEventHandle& handle = *m_handle;
		if (const int error = pthread_mutex_lock(&handle.mutex); error != 0)
		{
			return static_cast<uint32_t>(error);
		}
		const cLockedMutex lock(handle.mutex);
		handle.isSignalled = true;
		// Signalled under the mutex: a waiter cannot return, and so cannot destroy the event,
		// before this thread is done with it.
		return static_cast<uint32_t>(
			handle.isManualReset ? pthread_cond_broadcast(&handle.condition) : pthread_cond_signal(&handle.condition));
	}

	uint32_t cWaitableEvent::CloseHandle()
	{
		sEventHandle* const handle = m_handle;
		m_handle = nullptr;
		const int conditionError = pthread_cond_destroy(&handle->condition);
		const int mutexError = pthread_mutex_destroy(&handle->mutex);
		delete handle;
		return static_cast<uint32_t>(conditionError != 0 ? conditionError : mutexError);
	}
}
