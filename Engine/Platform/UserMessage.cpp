/*
 * Formats a message into a bounded text and hands it to the installed sink or, without one, to the
 * platform's box. One mutex guards the sink and its user data as a pair.
 */
#include "UserMessage.h"

#include "BoundedFormat.h"

#include <cstdarg>
#include <mutex>
#include <string>

namespace brenvik::UserMessage
{
	tWindowHandle s_ownerWindow = nullptr;
}

namespace
{
	using namespace brenvik;

	std::mutex s_sinkMutex;
	UserMessage::tSink s_sink = nullptr;
	void* s_sinkUserData = nullptr;
}

namespace brenvik::UserMessage
{
	void Show(const char* const i_format, ...)
	{
		va_list arguments;
		va_start(arguments, i_format);
		sBoundedText text;
		FormatBounded(text, "user output", i_format, arguments);
		va_end(arguments);
		const tWindowHandle owner = s_ownerWindow;
		{
			// Held during the sink's call, so SetSink cannot return while the old sink is still
			// running.
			const std::lock_guard lock(s_sinkMutex);
			if (s_sink)
			{
				s_sink(Caption, text.GetText(), owner, s_sinkUserData);
				return;
			}
		}
		// Outside the lock: a box waiting for the user must not hold up a box on another thread.
		ShowBox(Caption, text.GetText(), owner);
	}

	void SetSink(const tSink i_sink, void* const io_userData)
	{
		const std::lock_guard lock(s_sinkMutex);
		s_sink = i_sink;
		s_sinkUserData = io_userData;
	}
}
