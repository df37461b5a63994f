/*
 * Turns the ending signals into two flags and does nothing else in the handler. One flag is a
 * request that TakeRequest hands over and clears; the other stays set and answers
 * EndingSignal::HasArrived for the rest of the run.
 */
#include "CloseSignals.h"

#include "../EndingSignal.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <atomic>
#include <csignal>

namespace brenvik::Application::CloseSignals
{
	namespace
	{
		// Lock-free, so the handler may touch it.
		std::atomic<bool> s_isRequested = false;
		// Never cleared: what the run's end was.
		std::atomic<bool> s_hasArrived = false;
		// A handler that had to wait for a lock held by the thread it interrupted would never
		// return, so the build stops where this atomic needs one.
		static_assert(std::atomic<bool>::is_always_lock_free);

		void OnCloseSignal(int)
		{
			// Set before the request, so whoever has taken a request also finds HasArrived true.
			s_hasArrived.store(true);
			s_isRequested.store(true);
		}

		void SetAction(const int i_signal, void (*const i_handler)(int), const char* const i_name)
		{
			struct sigaction action = {};
			action.sa_handler = i_handler;
			sigemptyset(&action.sa_mask);
			// Lets system calls that can be restarted go on after the handler instead of failing
			// with EINTR.
			action.sa_flags = SA_RESTART;
			if (sigaction(i_signal, &action, nullptr) != 0)
			{
				Log::WriteError("Linux failed to set what %s does: %s", i_name,
					Os::DescribeSystemError(Os::GetLastSystemError()).c_str());
			}
		}
	}

	void Install()
	{
		SetAction(SIGINT, &OnCloseSignal, "SIGINT");
		SetAction(SIGTERM, &OnCloseSignal, "SIGTERM");
		SetAction(SIGHUP, &OnCloseSignal, "SIGHUP");
		SetAction(SIGQUIT, &OnCloseSignal, "SIGQUIT");
		SetAction(SIGPIPE, SIG_IGN, "SIGPIPE");
	}

	bool TakeRequest()
	{
		// Reads and clears in one step; several signals before one call give a single true.
		return s_isRequested.exchange(false);
	}
}

namespace brenvik::Application::EndingSignal
{
	bool HasArrived()
	{
		return CloseSignals::s_hasArrived.load();
	}
}
