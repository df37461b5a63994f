/*
 * Reads the command line into sRunOptions, puts the options into effect before start-up and
 * finishes the recording after the run. Parsing changes no engine state: it only fills the struct,
 * prints an answer or refuses. ApplyRunOptions then passes the values on to the replay, display,
 * renderer, sound and debug views, and FinishRunOptions writes what was recorded in between. The
 * three are meant to be called in that order with the same struct.
 */
#include "RunOptions.h"

#include "DebugViews.h"
#include "DeterministicRun.h"
#include "GraphicsApiName.h"
#include "LiveReload.h"

#include <Audio/Audio.h>
#include <Graphics/Overlay.h>
#include <Graphics/Renderer.h>
#include <Platform/Locations.h>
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
		// The application's own texts are set in after the engine's, and the arguments must stay
		// in the order of the format's placeholders. The space before the synopsis is printed only
		// when there is one, so an empty synopsis leaves no blank at the line's end.
		void PrintUsage(std::FILE* const io_stream, const char* const i_program, const sApplicationUsage& i_usage)
		{
			std::fprintf(io_stream,
				"Usage: %s [--headless] [--screenshot FILE] [--frames N] [--replay FILE] [--record FILE] [--mute]\n"
				"       [--no-hud] [--debug-view colliders|state]... [--watch]%s%s\n"
				"       %s --help | --version\n"
				"  --headless         run without a visible window\n"
				"  --screenshot FILE  write the last drawn frame to FILE as PNG at exit\n"
				"  --frames N         exit once N frames have been drawn (N at least 1)\n"
				"  --replay FILE      play the keys of a replay, one step per frame, and exit after it\n"
				"  --record FILE      write the keys of this run to FILE as a replay at exit\n"
				"  --mute             start with the sound muted\n"
				"  --no-hud           draw no screen overlay\n"
				"  --debug-view NAME  start with a debug view shown: colliders (as F3) or state (as F4)\n"
				"  --watch            load built meshes, shaders, colliders and state machines again when\n"
				"                     they change under data/, keeping the world as it is\n"
				"  --help             print this and exit\n"
				"  --version          print the program's version and exit\n"
				"%s"
				"No value may be empty or start with \"--\": write a file of such a name as ./--name.\n"
				"Other arguments are ignored.\n"
				"Exit codes:\n"
				"  0  the run ended as asked: Escape, a closed window, a signal, --frames or the replay's end\n"
				"  1  start-up failed, or the connection to the display was lost\n"
				"  2  an option was misused, or the replay can't be played\n"
				"%s"
				"Files:\n"
				"%s%s",
				i_program, i_usage.synopsis[0] != '\0' ? " " : "", i_usage.synopsis, i_program, i_usage.options,
				i_usage.exitCodes, Locations::DescribePlaces(i_usage.name).c_str(), i_usage.files);
		}

		// The options that take a value, which are misused without one.
		bool IsOption(const char* const i_argument)
		{
			// An option that takes a value must be listed here as well as in ParseRunOptions;
			// otherwise, without a valid value, it would be logged as an ignored argument instead
			// of being refused.
			for (const char* const option : {"--screenshot", "--frames", "--replay", "--record", "--debug-view"})
			{
				if (std::strcmp(i_argument, option) == 0)
				{
					return true;
				}
			}
			return false;
		}

		bool ParseDebugView(const char* const i_name, uint8_t& io_views)
		{
			DebugViews::eView view;
			if (!DebugViews::FindView(i_name, view))
			{
				return false;
			}
			// Adds a bit to those already set, so the option can be repeated: the view numbered 1
			// turns 0b001 into 0b011. The byte has room for eight views.
			io_views |= static_cast<uint8_t>(1u << static_cast<unsigned>(view));
			return true;
		}

		bool ParseFrameCount(const char* const i_text, uint32_t& o_count)
		{
			const char* const end = i_text + std::strlen(i_text);
			const auto [last, error] = std::from_chars(i_text, end, o_count);
			// from_chars stops at the first character that is no digit, so "12x" parses as 12 but
			// fails the test for the end. "0", "-3" and 4294967296, which is too large for 32
			// bits, are refused too. o_count may have been written even when this returns false.
			return error == std::errc() && last == end && o_count > 0;
		}

		// Nobody is there to dismiss a box.
		void WriteToStandardError(const char* const i_caption, const char* const i_text, tWindowHandle, void*)
		{
			std::fprintf(stderr, "%s: %s\n", i_caption, i_text);
			std::fflush(stderr);
		}
	}

	bool IsOptionValue(const char* const i_argument)
	{
		// A single dash is let through, so "-3" counts as a value here and is left to the option's
		// own parsing to refuse.
		return i_argument[0] != '\0' && std::strncmp(i_argument, "--", 2) != 0;
	}

	eRunOptionsVerdict RefuseOption(
		const char* const i_program, const char* const i_option, const sApplicationUsage& i_usage)
	{
		std::fprintf(stderr, "%s: the option %s needs a valid value\n", i_program, i_option);
		PrintUsage(stderr, i_program, i_usage);
		return eRunOptionsVerdict::Misused;
	}

	eRunOptionsVerdict ParseRunOptions(const int i_argumentCount, const char* const* const i_arguments,
		const char* const i_programVersion, sRunOptions& o_options, const sApplicationUsage& i_usage)
	{
		// The argument list may be empty; the name then comes from here and the loop below does
		// not run.
		const char* const program = i_argumentCount > 0 ? i_arguments[0] : "parvelle";
		for (int i = 1; i < i_argumentCount; ++i)
		{
			const char* const argument = i_arguments[i];
			// Only looks ahead, testing the bound before reading the next argument. Each branch
			// that uses the value must advance i itself, or the value would be read again as an
			// argument of its own.
			const bool hasValue = i + 1 < i_argumentCount && IsOptionValue(i_arguments[i + 1]);
			if (std::strcmp(argument, "--help") == 0)
			{
				// Arguments are handled strictly from left to right: "--help --frames" prints the
				// help, while "--frames --help" is refused, because --frames comes first and lacks
				// a value.
				PrintUsage(stdout, program, i_usage);
				return eRunOptionsVerdict::Answered;
			}
			if (std::strcmp(argument, "--version") == 0)
			{
				std::printf("%s (%s)\n", i_programVersion, GraphicsApiName);
				return eRunOptionsVerdict::Answered;
			}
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
				// Keeps a pointer into the argument array, not a copy, so the array must outlive
				// the options. When the option is given twice, the last one wins.
				o_options.screenshotPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--replay") == 0 && hasValue)
			{
				o_options.replayPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--no-hud") == 0)
			{
				o_options.isOverlayHidden = true;
			}
			else if (std::strcmp(argument, "--watch") == 0)
			{
				o_options.isWatching = true;
			}
			else if (std::strcmp(argument, "--record") == 0 && hasValue)
			{
				o_options.recordPath = i_arguments[++i];
			}
			else if (std::strcmp(argument, "--frames") == 0 && hasValue &&
				ParseFrameCount(i_arguments[i + 1], o_options.frameLimit))
			{
				// The condition has already parsed the value; i moves past it only on success.
				// With "--frames 0" the condition fails and the argument falls through to the
				// refusal below.
				++i;
			}
			else if (std::strcmp(argument, "--debug-view") == 0 && hasValue &&
				ParseDebugView(i_arguments[i + 1], o_options.shownDebugViews))
			{
				++i;
			}
			else if (IsOption(argument))
			{
				// An option with a good value was taken by a branch above, so one that gets here
				// has a missing or an invalid value.
				return RefuseOption(program, argument, i_usage);
			}
			else
			{
				// Unknown options land here too, and whatever follows them is judged on its own as
				// the next argument.
				o_options.ignoredArguments.push_back(argument);
			}
		}
		return eRunOptionsVerdict::Run;
	}

	bool ApplyRunOptions(const sRunOptions& i_options)
	{
		// Logged here and not while parsing, which leaves --help, --version and a refusal without
		// any log line from this code.
		for (const char* const argument : i_options.ignoredArguments)
		{
			Log::Write("The command-line argument \"%s\" is no option of this program and is ignored", argument);
		}
		if (i_options.replayPath)
		{
			std::string problem;
			// The only step that can fail comes before recording, display, renderer and sound are
			// touched, so a refused replay leaves those as they were.
			if (!DeterministicRun::LoadReplay(Locations::FromStartingFolder(i_options.replayPath).c_str(), problem))
			{
				std::fprintf(stderr, "The replay can't be played: %s\n", problem.c_str());
				return false;
			}
		}
		if (i_options.recordPath)
		{
			const std::string path = Locations::FromStartingFolder(i_options.recordPath);
			// Only begins the recording; the file is written by FinishRunOptions.
			DeterministicRun::StartRecording(path.c_str());
			Log::Write("Recording the keys of each step into %s when the run ends", path.c_str());
		}
		if (i_options.isHeadless)
		{
			UseHeadlessDisplay();
			// Goes with the headless display: messages become lines on standard error, so that an
			// unattended run does not wait for someone to close a box.
			UserMessage::SetSink(&WriteToStandardError, nullptr);
		}
		// The string made by FromStartingFolder lives only until this call returns.
		Renderer::SetScreenshotPath(
			i_options.screenshotPath ? Locations::FromStartingFolder(i_options.screenshotPath).c_str() : nullptr);
		// None of the arguments ParseRunOptions reads changes isDrawing; it differs from true only
		// when the caller sets it in the struct.
		Renderer::SetDrawing(i_options.isDrawing);
		Audio::SetMuted(i_options.isMuted);
		Renderer::SetOverlayShown(!i_options.isOverlayHidden);
		for (unsigned view = 0; view < static_cast<unsigned>(DebugViews::eView::Count); ++view)
		{
			// Sets each view explicitly, hidden ones included: with 0b10, view 0 is switched off
			// and view 1 on.
			DebugViews::SetShown(static_cast<DebugViews::eView>(view), (i_options.shownDebugViews >> view) & 1u);
		}
		if (i_options.isWatching)
		{
			LiveReload::Enable();
		}
		return true;
	}

	void FinishRunOptions(const sRunOptions& i_options)
	{
		std::string problem;
		// Nothing is written unless a recording was asked for. A failure is reported but not
		// returned, so the caller cannot learn of it from here.
		if (i_options.recordPath && !DeterministicRun::WriteRecording(problem))
		{
			// The log has closed by now; this reopens it for the one line.
			Log::WriteError("The recording wasn't written: %s", problem.c_str());
			std::fprintf(stderr, "%s\n", problem.c_str());
		}
	}
}
