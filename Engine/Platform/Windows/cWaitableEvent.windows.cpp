// The Windows event: CreateEventW, WaitForSingleObject, SetEvent. The handle itself is what the
// object holds, cast to the opaque record type.
#include "Platform/cWaitableEvent.h"

#include "WaitResult.windows.h"
#include "WindowsApi.h"

namespace brenvik::Sync
{
	const char* const SystemName = "Windows";
}

namespace
{
	using namespace brenvik;

	HANDLE ToHandle(Sync::sEventHandle* const i_handle)
	{
		return reinterpret_cast<HANDLE>(i_handle);
	}
}

namespace brenvik::Sync
{
	uint32_t cWaitableEvent::CreateHandle(const eResetMode i_resetMode, const eStartState i_startState)
	{
		const HANDLE event = CreateEventW(nullptr, i_resetMode == eResetMode::Manual ? TRUE : FALSE,
			i_startState == eStartState::Set ? TRUE : FALSE, nullptr);
		if (event == nullptr)
		{
			return GetLastError();
		}
		m_handle = reinterpret_cast<sEventHandle*>(event);
		return 0;
	}

	cOutcome cWaitableEvent::WaitOnHandle(const uint32_t i_timeLimit_ms, uint32_t& o_systemError)
	{
		return ToWaitOutcome(WaitForSingleObject(ToHandle(m_handle), i_timeLimit_ms), o_systemError);
	}

	uint32_t cWaitableEvent::SignalHandle()
	{
		// A missing event is not checked for: the call fails on the null handle.
		return SetEvent(ToHandle(m_handle)) ? 0 : GetLastError();
	}

	uint32_t cWaitableEvent::CloseHandle()
	{
		const HANDLE event = ToHandle(m_handle);
		m_handle = nullptr;
		return ::CloseHandle(event) ? 0 : GetLastError();
	}
}
