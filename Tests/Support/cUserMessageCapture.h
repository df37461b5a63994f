// cUserMessageCapture: records every message box shown while it exists, in place of the box,
// so tests assert on exact texts and owners and nothing waits for a user. Only one may exist at
// a time. Messages from any thread are recorded.
#pragma once

#include <Platform/tWindowHandle.h>

#include <mutex>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	struct sShownMessage
	{
		std::string caption;
		std::string text;
		tWindowHandle owner = nullptr;
	};

	class cUserMessageCapture
	{
	public:
		cUserMessageCapture();
		~cUserMessageCapture();
		cUserMessageCapture(const cUserMessageCapture&) = delete;
		cUserMessageCapture& operator=(const cUserMessageCapture&) = delete;

		std::vector<sShownMessage> GetMessages() const;
		void Clear();

	private:
		static void Record(const char* i_caption, const char* i_text, tWindowHandle i_owner, void* io_capture);

		mutable std::mutex m_mutex;
		std::vector<sShownMessage> m_messages;
	};
}
