// How the Windows halves of the Sync classes read the results of WaitForSingleObject.
#include <Platform/Windows/WaitResult.windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace brenvik
{
	TEST(WindowsWaitResult, EachResultBecomesItsOutcomeAndAnAbandonedMutexOneWithNoReason)
	{
		uint32_t error = 7;
		EXPECT_EQ(Sync::ToWaitOutcome(WAIT_OBJECT_0, error), Outcomes::Success);
		EXPECT_EQ(Sync::ToWaitOutcome(WAIT_TIMEOUT, error), Outcomes::TimedOut);
		SetLastError(ERROR_INVALID_HANDLE);
		EXPECT_EQ(Sync::ToWaitOutcome(WAIT_FAILED, error), Outcomes::Failure);
		EXPECT_EQ(error, static_cast<uint32_t>(ERROR_INVALID_HANDLE));

		// A real result that neither an event nor a thread gives: a mutex whose owner ended
		// without releasing it.
		const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
		ASSERT_NE(mutex, nullptr);
		std::thread([mutex] { WaitForSingleObject(mutex, INFINITE); }).join();
		const DWORD abandoned = WaitForSingleObject(mutex, 0);
		EXPECT_EQ(abandoned, static_cast<DWORD>(WAIT_ABANDONED));
		EXPECT_EQ(Sync::ToWaitOutcome(abandoned, error), Outcomes::Failure);
		EXPECT_EQ(error, 0u);
		ReleaseMutex(mutex);
		CloseHandle(mutex);
	}
}
