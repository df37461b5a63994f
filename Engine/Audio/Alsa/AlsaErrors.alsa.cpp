// The ALSA half: ALSA's error handler, which SDL's copy of the library shares with ours.
#include "../AlsaErrors.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace brenvik::Audio::AlsaErrors
{
	namespace
	{
		// What a failed opening says fits in the device's line (a log line holds 511 characters).
		constexpr size_t MostReportedCharacters = 240;
		constexpr size_t MostKeptMessages = 64;

		std::mutex s_lock;
		// Each message once: SDL's search and its device listing (on a thread of its own) repeat
		// the same ones, a varying number of times and in a varying order, and the same run must
		// give the same line. They are reported in the order of their text.
		std::vector<std::string> s_messages;

		void Handle(const char*, int, const char*, const int i_error, const char* const i_format, ...)
		{
			char text[256];
			va_list arguments;
			va_start(arguments, i_format);
			std::vsnprintf(text, sizeof(text), i_format, arguments);
			va_end(arguments);
			std::string message = text;
			if (i_error != 0)
			{
				message += std::string(": ") + snd_strerror(i_error);
			}
			const std::lock_guard guard(s_lock);
			if (s_messages.size() < MostKeptMessages &&
				std::find(s_messages.begin(), s_messages.end(), message) == s_messages.end())
			{
				s_messages.push_back(std::move(message));
			}
		}
	}

	void BeginGathering()
	{
		TakeReports();
		snd_lib_error_set_handler(&Handle);
	}

	std::string TakeReports()
	{
		const std::lock_guard guard(s_lock);
		std::sort(s_messages.begin(), s_messages.end());
		std::string reports;
		for (const std::string& message : s_messages)
		{
			if (reports.size() + message.size() > MostReportedCharacters)
			{
				reports += "; ...";
				break;
			}
			reports += (reports.empty() ? "" : "; ") + message;
		}
		s_messages.clear();
		return reports;
	}
}
