// Os: the operating-system services the engine builds on: reading a whole file into memory,
// UTF-8 / UTF-16 conversion, and system error codes as text.
//
// Windows converts with its own calls and logs their failures; POSIX converts with utfcpp.
// ReadWholeFile logs nothing (apart from a failed conversion of the path); it describes a
// failure in the caller's string, and the caller decides how to report it. Any thread may call
// any function.
#pragma once

#include "cOutcome.h"

#include <cstdint>
#include <string>

namespace brenvik
{
	// The bytes of one file. Owns its block, which came from malloc.
	struct sFileContents
	{
		uint8_t* data = nullptr;
		uint64_t size = 0;

		// Releases the block; data becomes null and size 0.
		void Free();
	};

	namespace Os
	{
		// The largest file ReadWholeFile reads: one request's 32-bit byte count, so that every
		// platform reads the same files.
		inline constexpr uint64_t LargestWholeFile = 0xFFFFFFFFu;

		// Reads every byte of a regular file into o_contents, which is empty on any failure (an
		// empty file gives size 0 and no block). FileNotFound when the file or a directory on
		// its path does not exist; OutOfMemory when the block cannot be allocated. On failure
		// o_errorMessage, when not null, receives the reason.
		cOutcome ReadWholeFile(const char* i_path, sFileContents& o_contents, std::string* o_errorMessage = nullptr);
		// ReadWholeFile of a file that may hold at most i_largestSize bytes (a player's file, which the program
		// wrote in a known proportion): a larger one fails from its size alone, before anything is allocated.
		cOutcome ReadWholeFileUpTo(const char* i_path, uint64_t i_largestSize, sFileContents& o_contents,
			std::string* o_errorMessage = nullptr);

		// Ill-formed input is converted with replacement characters, never rejected. A null
		// string is logged and gives "INVALIDCONVERSION".
		std::u16string Utf8ToUtf16(const char* i_utf8);
		std::string Utf16ToUtf8(const char16_t* i_utf16);

		// The system's text for an error code, without trailing line breaks.
		std::string DescribeSystemError(uint32_t i_code);
		// The calling thread's last system error code.
		uint32_t GetLastSystemError();

		// Whether anything (a file or a directory) is found at i_path; a search that fails for any
		// reason, memory included, finds nothing. Windows searches with the name as a pattern.
		bool DoesPathExist(const char* i_path);
		// Whether what i_path leads to is a regular file: not a directory, FIFO, device or socket,
		// and something at all. A check that fails for any reason, memory included, finds none.
		bool IsRegularFile(const char* i_path);
	}
}
