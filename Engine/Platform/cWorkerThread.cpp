/*
 * Starts one system thread and hands it its function and argument through a record on the
 * starter's stack. Start creates the record's event, creates the thread and waits;
 * ThreadTrampoline, on the new thread, copies the record, signals the event and only then runs the
 * function. Join, GetExitCode and Close afterwards work on the held handle, and the error codes
 * that the platform calls return are turned into log lines and outcomes here.
 */
#include "cWorkerThread.h"

#include "Log.h"
#include "Os.h"
#include "SystemFailure.h"
#include "UserMessage.h"

namespace brenvik::Sync
{
	uint32_t ThreadTrampoline(sThreadLaunchData& io_launchData)
	{
		const tThreadFunction function = io_launchData.function;
		void* const userData = io_launchData.userData;
		if (io_launchData.copiedEvent.Set().Failed())
		{
			Log::WriteError("%s failed to signal that a new thread had extracted its thread data", SystemName);
			return 0;
		}
		// The record may be gone from here on.
		function(userData);
		return 1;
	}

	// Closing does not wait for the thread, which may run on after this object is gone, so
	// whatever its function uses must outlive the function, not this object.
	cWorkerThread::~cWorkerThread()
	{
		Close();
	}

	cOutcome cWorkerThread::Start(const tThreadFunction i_function, void* const io_userData)
	{
		// The test is for a held handle, not a running thread: after a Join has seen the end,
		// Close is still needed before the next Start.
		if (m_handle != nullptr)
		{
			Log::WriteError("An attempt was made to start a thread that was already running");
			return Outcomes::Failure;
		}
		if (i_function == nullptr)
		{
			Log::WriteError("An attempt was made to start a thread without a function to run");
			return Outcomes::Failure;
		}
		sThreadLaunchData launchData;
		launchData.function = i_function;
		launchData.userData = io_userData;
		// Made before the thread, which may signal it as soon as it runs, and clear, so that the
		// wait below cannot pass early.
		if (const cOutcome created = launchData.copiedEvent.Create(eResetMode::Manual, eStartState::Clear);
			created.Failed())
		{
			Log::WriteError(
				"A thread couldn't be started because %s failed to create a thread data extraction event", SystemName);
			return created;
		}
		if (uint32_t error = 0; !CreateThread(launchData, error))
		{
			WriteSystemFailure("to start a thread", error, "for an unknown reason");
			return Outcomes::Failure;
		}
		// Without a limit: the record must outlive every use the new thread makes of it.
		const cOutcome copied = launchData.copiedEvent.Wait(NoTimeLimit);
		// Without the signal nobody knows whether the thread has finished reading launchData,
		// which dies when this call returns, hence the attempt to stop it first.
		if (copied.Failed())
		{
			Log::WriteError("%s failed to wait for a new thread to extract thread data, and so the new thread must be "
							"forcibly terminated",
				SystemName);
			UserMessage::Show(
				"Something unexpected went wrong when creating a new thread,  and the application is now in "
				"an unstable state and may crash or show unpredictable behavior.");
			if (const uint32_t error = ForciblyTerminate(); error != 0)
			{
				Log::WriteError("%s failed to forcibly terminate the new thread: %s", SystemName,
					Os::DescribeSystemError(error).c_str());
			}
		}
		// The record's event is closed as it goes out of scope; the thread stays held either way.
		return copied;
	}

	cOutcome cWorkerThread::Join(const uint32_t i_timeLimit_ms)
	{
		if (m_handle == nullptr)
		{
			return Outcomes::Success;
		}
		uint32_t error = 0;
		const cOutcome outcome = WaitForEnd(i_timeLimit_ms, error);
		// Compared with Failure instead of tested with Failed(): TimedOut has bit 31 clear too and
		// would otherwise be logged as an error.
		if (outcome == Outcomes::Failure)
		{
			WriteSystemFailure(
				"waiting for a thread to exit", error, "due to an unknown reason (this should never happen)");
		}
		return outcome;
	}

	cOutcome cWorkerThread::Close()
	{
		if (m_handle == nullptr)
		{
			return Outcomes::Success;
		}
		// The handle is given up even when this reports an error, so a second Close finds nothing
		// held and returns Success.
		if (const uint32_t error = ReleaseHandle(); error != 0)
		{
			Log::WriteError(
				"%s failed to close a thread handle: %s", SystemName, Os::DescribeSystemError(error).c_str());
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cWorkerThread::GetExitCode(uint32_t& o_exitCode) const
	{
		o_exitCode = 0;
		if (m_handle == nullptr || !ReadExitCode(o_exitCode))
		{
			Log::WriteError("An attempt was made to get the exit code of a thread that hadn't been seen to exit");
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}
}
