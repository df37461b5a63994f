#include "Log.h"

#include "BoundedFormat.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <string>

namespace brenvik::Log
{
	bool s_hasBeenOpened = false;
	bool s_hasBeenDestroyed = false;
	cOutcome s_closeOutcome = Outcomes::Failure;
}

namespace
{
	using namespace brenvik;

	// The stream lives in raw storage so that it can be made again in the same place after
	// static destruction has destroyed it (a line written by a later static's destructor).
	alignas(std::ofstream) unsigned char s_streamStorage[sizeof(std::ofstream)];

	std::ofstream& Stream()
	{
		return *std::launder(reinterpret_cast<std::ofstream*>(s_streamStorage));
	}

	// Constant-initialised and trivially destroyed, so it is usable at every moment of the
	// process, static destruction included. Every public function takes it once; the internal
	// functions below expect it held, which is how the opening lines nest.
	std::mutex s_mutex;
	// Set by every line put into the stream, cleared by Flush: read without the lock, so that a
	// Flush with nothing to do costs no more than this read.
	std::atomic<bool> s_hasUnflushedLines = false;
	Log::tLineSink s_lineSink = nullptr;
	void* s_lineSinkUserData = nullptr;
	bool s_isKeptOutOfFile = false;
	// A fixed buffer, so that keeping it costs an error line no memory. Empty when none.
	char s_firstError[BoundedFormatBufferSize] = "";

	// Constructed before and destroyed after every other static object of the program.
	struct sStreamHolder
	{
		sStreamHolder() { new (s_streamStorage) std::ofstream(); }
		~sStreamHolder();
	};
	__attribute__((init_priority(101))) sStreamHolder s_streamHolder;

	cOutcome EnsureOpenLocked();
	void CloseLocked();

	cOutcome PutLineLocked(const char* i_line)
	{
		if (EnsureOpenLocked().Failed())
		{
			return Outcomes::Failure;
		}
		if (s_lineSink)
		{
			s_lineSink(i_line, s_lineSinkUserData);
		}
		if (!s_isKeptOutOfFile)
		{
			Stream() << i_line << '\n';
			s_hasUnflushedLines.store(true, std::memory_order_relaxed);
		}
		return Outcomes::Success;
	}

	cOutcome FormatAndPutLocked(const char* i_format, va_list i_arguments, const bool i_isError = false)
	{
		sBoundedText line;
		const bool fits = FormatBounded(line, "logging", i_format, i_arguments);
		const cOutcome put = PutLineLocked(line.GetText());
		if (i_isError && s_firstError[0] == '\0')
		{
			std::snprintf(s_firstError, sizeof s_firstError, "%s", line.GetText());
		}
		return fits ? put : Outcomes::Failure;
	}

	cOutcome WriteLocked(const char* i_format, ...) BRENVIK_PRINTF_FORMAT(1, 2);
	cOutcome WriteLocked(const char* i_format, ...)
	{
		va_list arguments;
		va_start(arguments, i_format);
		const cOutcome outcome = FormatAndPutLocked(i_format, arguments);
		va_end(arguments);
		return outcome;
	}

	void CloseAtExit()
	{
		Log::Close();
	}

	cOutcome EnsureOpenLocked()
	{
		if (s_isKeptOutOfFile)
		{
			return Outcomes::Success;
		}
		if (Log::s_hasBeenDestroyed)
		{
			new (s_streamStorage) std::ofstream();
			if (std::atexit(CloseAtExit) != 0)
			{
				CloseLocked();
				return Outcomes::Failure;
			}
			Log::s_hasBeenDestroyed = false;
			Stream().open(Locations::ToPath(Locations::LogFile()), std::ios::out | std::ios::app);
			if (!Stream().is_open())
			{
				return Outcomes::Failure;
			}
			WriteLocked("Re-opened log file after it had been destroyed");
			Stream().flush();
			return Outcomes::Success;
		}
		if (Stream().is_open())
		{
			return Outcomes::Success;
		}
		if (!Log::s_hasBeenOpened)
		{
			Stream().open(Locations::ToPath(Locations::LogFile()), std::ios::out | std::ios::trunc);
			if (!Stream().is_open())
			{
				return Outcomes::Failure;
			}
			Log::s_hasBeenOpened = true;
			WriteLocked("Opened log file \"%s\"", Locations::LogFile().c_str());
			Stream().flush();
			return Outcomes::Success;
		}
		Stream().clear();
		Stream().open(Locations::ToPath(Locations::LogFile()), std::ios::out | std::ios::app);
		if (!Stream().is_open())
		{
			return Outcomes::Failure;
		}
		WriteLocked("Re-opened log file");
		Stream().flush();
		return Outcomes::Success;
	}

	void CloseLocked()
	{
		if (!Stream().is_open())
		{
			Log::s_closeOutcome = Outcomes::Success;
			return;
		}
		WriteLocked("Closing log file");
		Stream().flush();
		Stream().close();
		if (Stream().is_open())
		{
			Log::s_closeOutcome = Outcomes::Failure;
			WriteLocked("Error: Log file did not close");
			Stream().flush();
			return;
		}
		Log::s_closeOutcome = Outcomes::Success;
	}

	sStreamHolder::~sStreamHolder()
	{
		const std::lock_guard lock(s_mutex);
		CloseLocked();
		Log::s_hasBeenDestroyed = true;
		Stream().~basic_ofstream();
	}
}

namespace brenvik::Log
{
	cOutcome Write(const char* i_format, ...)
	{
		const std::lock_guard lock(s_mutex);
		va_list arguments;
		va_start(arguments, i_format);
		const cOutcome outcome = FormatAndPutLocked(i_format, arguments);
		va_end(arguments);
		return outcome;
	}

	cOutcome WriteError(const char* i_format, ...)
	{
		const std::lock_guard lock(s_mutex);
		va_list arguments;
		va_start(arguments, i_format);
		const cOutcome outcome = FormatAndPutLocked(i_format, arguments, true);
		va_end(arguments);
		if (!s_hasBeenDestroyed)
		{
			Stream().flush();
		}
		return outcome;
	}

	void Flush()
	{
		if (!s_hasUnflushedLines.load(std::memory_order_relaxed))
		{
			return;
		}
		const std::lock_guard lock(s_mutex);
		s_hasUnflushedLines.store(false, std::memory_order_relaxed);
		if (!s_hasBeenDestroyed)
		{
			Stream().flush();
		}
	}

	cOutcome EnsureOpen()
	{
		const std::lock_guard lock(s_mutex);
		return EnsureOpenLocked();
	}

	void Close()
	{
		const std::lock_guard lock(s_mutex);
		CloseLocked();
	}

	std::string TakeFirstError()
	{
		const std::lock_guard lock(s_mutex);
		std::string line = s_firstError;
		s_firstError[0] = '\0';
		return line;
	}

	void SetLineSink(const tLineSink i_sink, void* const io_userData)
	{
		const std::lock_guard lock(s_mutex);
		s_lineSink = i_sink;
		s_lineSinkUserData = io_userData;
	}

	void KeepOutOfFile()
	{
		const std::lock_guard lock(s_mutex);
		s_isKeptOutOfFile = true;
	}
}
