// The ALSA half: ALSA's error handler, which SDL's copy of the library shares with ours.
#include "../AlsaErrors.h"

#include <Platform/Log.h>

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace brenvik::Audio::AlsaErrors
{
	namespace
	{
		// What a failed opening says fits in the device's line (a log line holds 511 characters):
		// the first messages, then how many more there were.
		constexpr size_t MostGatheredCharacters = 240;

		std::mutex s_lock;
		bool s_isGathering = false;
		std::string s_gathered;
		size_t s_leftOutCount = 0;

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
			if (!s_isGathering)
			{
				Log::Write("Audio: ALSA reported: %s", message.c_str());
				return;
			}
			if (s_gathered.size() + message.size() > MostGatheredCharacters)
			{
				++s_leftOutCount;
				return;
			}
			s_gathered += (s_gathered.empty() ? "" : "; ") + message;
		}
	}

	void BeginGathering()
	{
		const std::lock_guard guard(s_lock);
		s_isGathering = true;
		s_gathered.clear();
		s_leftOutCount = 0;
		snd_lib_error_set_handler(&Handle);
	}

	std::string EndGathering()
	{
		const std::lock_guard guard(s_lock);
		s_isGathering = false;
		std::string gathered = std::move(s_gathered);
		s_gathered.clear();
		if (s_leftOutCount != 0)
		{
			gathered += (gathered.empty() ? "" : "; ") + std::string("and ") + std::to_string(s_leftOutCount) + " more";
		}
		return gathered;
	}
}
