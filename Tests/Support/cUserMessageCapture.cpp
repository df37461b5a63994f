/*
 * Stands in as the message sink from construction to destruction and keeps each caption, text and
 * owner in a list under a mutex.
 */
#include "cUserMessageCapture.h"

#include <Platform/UserMessage.h>

namespace brenvik::Testing
{
	cUserMessageCapture::cUserMessageCapture()
	{
		UserMessage::SetSink(&cUserMessageCapture::Record, this);
	}

	cUserMessageCapture::~cUserMessageCapture()
	{
		UserMessage::SetSink(nullptr, nullptr);
	}

	std::vector<sShownMessage> cUserMessageCapture::GetMessages() const
	{
		const std::lock_guard lock(m_mutex);
		return m_messages;
	}

	void cUserMessageCapture::Clear()
	{
		const std::lock_guard lock(m_mutex);
		m_messages.clear();
	}

	void cUserMessageCapture::Record(
		const char* const i_caption, const char* const i_text, const tWindowHandle i_owner, void* const io_capture)
	{
		auto& capture = *static_cast<cUserMessageCapture*>(io_capture);
		const std::lock_guard lock(capture.m_mutex);
		// The texts are copied into strings, so the caller's pointers need not outlive the call.
		capture.m_messages.push_back({i_caption, i_text, i_owner});
	}
}
