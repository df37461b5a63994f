#include "RunOptions.h"

#include "DeterministicRun.h"

#include <Audio/Audio.h>
#include <Graphics/Renderer.h>
#include <Platform/Log.h>
#include <Platform/UserMessage.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace brenvik::Application
{
	namespace
	{
		void PrintUsage(const char* const i_program)
		{
			std::fprintf(stderr,
				"Usage: %s [--headless] [--screenshot FILE] [--frames N] [--replay FILE] [--record FILE] [--mute]\n"
				"  --headless         run without a visible window\n"
				"  --screenshot FILE  write the last drawn frame to FILE as PNG at exit\n"
				"  --frames N         exit once N frames have been drawn (N at least 1)\n"
				"  --replay FILE      play the keys of a replay, one step per frame, and exit after it\n"
				"  --record FILE      write the keys of this run to FILE as a replay at exit\n"
				"  --mute             start with the sound muted (M switches it)\n",
				i_program);
		}

		bool ParseFrameCount(const char* const i_text, uint32_t& o_count)
		{
			const char* const end = i_text + std::strlen(i_text);
			const auto [last, error] = std::from_chars(i_text, end, o_count);
			return error == std::errc() && last == end && o_count > 0;
		}

		// Nobody is there to dismiss a box.
		void WriteToStandardError(const char* const i_caption, const char* const i_text, tWindowHandle, void*)
		{
			std::fprintf(stderr, "%s: %s\n", i_caption, i_text);
			std::fflush(stderr);
		}
	}

	bool ParseRunOptions(const int i_argumentCount, const char* const* const i_arguments, sRunOptions& o_options)
	{
		const char* const program = i_argumentCount > 0 ? i_arguments[0] : "parvelle";
		for (int i = 1; i < i_argumentCount; ++i)
		{
			const char* const argument = i_arguments[i];
			const bool hasValue = i + 1 < i_argumentCount;
			if (std::strcmp(argument, "--headless") == 0)
			{
				o_options.isHeadless = true;
			}
			else if (std::strcmp(argument, "--mute") == 0)
			{
				o_options.isMuted = true;
			}
			else if (std::strcmp(argument, "--screenshot") == 0 && hasValue)
			{
				o_options.screenshotPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--replay") == 0 && hasValue)
			{
				o_options.replayPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--record") == 0 && hasValue)
			{
				o_options.recordPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--frames") == 0 && hasValue &&
				ParseFrameCount(i_arguments[i + 1], o_options.frameLimit))
			{
				++i;
			}
			else
			{
				std::fprintf(stderr, "%s: unexpected argument \"%s\"\n", program, argument);
				PrintUsage(program);
				return false;
			}
		}
		return true;
	}

	bool ApplyRunOptions(const sRunOptions& i_options)
	{
		if (i_options.replayPath)
		{
			std::string problem;
			if (!DeterministicRun::LoadReplay(i_options.replayPath, problem))
			{
				std::fprintf(stderr, "The replay can't be played: %s\n", problem.c_str());
				return false;
			}
		}
		if (i_options.recordPath)
		{
			DeterministicRun::StartRecording(i_options.recordPath);
		}
		if (i_options.isHeadless)
		{
			UseHeadlessDisplay();
			UserMessage::SetSink(&WriteToStandardError, nullptr);
		}
		Renderer::SetScreenshotPath(i_options.screenshotPath);
		Audio::SetMuted(i_options.isMuted);
		return true;
	}

	void FinishRunOptions(const sRunOptions& i_options)
	{
		std::string problem;
		if (i_options.recordPath && !DeterministicRun::WriteRecording(problem))
		{
			// The log has closed by now; this reopens it for the one line.
			Log::WriteError("The recording wasn't written: %s", problem.c_str());
			std::fprintf(stderr, "%s\n", problem.c_str());
		}
	}
}
