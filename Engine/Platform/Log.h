// Log: the one diagnostic output, the text file "brenvik.log" where Locations puts it (the
// current directory unless the program is an installed one).
//
// One formatted line per call, no timestamps and no levels; WriteError also flushes, so a
// failure's explanation is on disk even if the process dies right after, and Flush puts the
// ordinary lines there when the caller chooses (the application loop, once a pass). The file opens itself
// on demand: before start-up, after Close, and even after the log's own static object was
// destroyed at exit. Any thread may call any function; lines never interleave.
//
// Does not rotate, filter or timestamp, and it never reports to the user.
#pragma once

#include "cOutcome.h"
#include "Locations.h"
#include "PrintfFormat.h"

#include <string>

namespace brenvik::Log
{
	inline constexpr const char* FileName = Locations::LogFileName;

	// Writes one printf-formatted line. A line that does not fit in 511 characters, or that
	// cannot be formatted, is logged in an error form and gives Failure. Does not flush.
	cOutcome Write(const char* i_format, ...) BRENVIK_PRINTF_FORMAT(1, 2);
	// Write, then flush whatever the write gave.
	cOutcome WriteError(const char* i_format, ...) BRENVIK_PRINTF_FORMAT(1, 2);
	// The first line WriteError wrote since the last call, "" when none, and forgets it: what a start-up that failed
	// tells the user beside the log's path.
	std::string TakeFirstError();
	// Puts the lines written since the last flush into the file; only an atomic read when
	// there are none, so a loop may call it every pass.
	void Flush();

	// Opens the file if it is not open: truncates on the first opening in the process, appends
	// on every later one (each announced by its own line).
	cOutcome EnsureOpen();
	// Writes "Closing log file" and closes; with no file open it only records Success.
	// The outcome goes into s_closeOutcome.
	void Close();

	extern bool s_hasBeenOpened;
	extern bool s_hasBeenDestroyed;
	extern cOutcome s_closeOutcome;

	// A sink sees every line as it goes to the file (without the line feed), on the writing
	// thread and under the log's lock: it must not write to the log itself. Tests record lines
	// with it. Null removes it.
	using tLineSink = void (*)(const char* i_line, void* io_userData);
	void SetLineSink(tLineSink i_sink, void* io_userData);

	// From now on lines reach only the sink and the file is never opened: a tool, whose user
	// reads the terminal, must not replace the game's log of the folder it runs in. For the
	// first line of main, before anything is logged.
	void KeepOutOfFile();
}
