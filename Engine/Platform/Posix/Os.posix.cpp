// The POSIX half of Os. Paths go to the system as the UTF-8 bytes they are, so the path needs
// no conversion before it is opened; UTF-16 exists only for the callers, and utfcpp converts it.
#include "../Os.h"

#include "../OsPlatform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utf8.h>

namespace
{
	using namespace brenvik;
	using namespace brenvik::Os::Platform;

	constexpr uint32_t ReplacementCharacter = 0xFFFD;

	constexpr bool IsSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xD800 && i_unit <= 0xDFFF;
	}

	constexpr bool IsLeadSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xD800 && i_unit <= 0xDBFF;
	}

	constexpr bool IsTrailSurrogate(const uint32_t i_unit)
	{
		return i_unit >= 0xDC00 && i_unit <= 0xDFFF;
	}

	// The graphics driver allocates and frees megabytes every frame. glibc would give that memory back
	// to the system at each free and fault it in again page by page at the next frame, which costs
	// more than the frame's drawing; kept, it is reused. Set before main, so before the first
	// allocation of any thread.
	constexpr int KeptFreeBytes = 64 << 20;
	constexpr int HeapGrowthPadBytes = 16 << 20;

	struct sAllocatorTuning
	{
		sAllocatorTuning()
		{
			mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
			mallopt(M_TOP_PAD, HeapGrowthPadBytes);
		}
	} s_allocatorTuning;

	// Enough for most files whose size the system cannot tell in advance; doubled as they grow.
	constexpr uint64_t FirstUnsizedBlock = 4096;

	int OpenForReading(const char* const i_path)
	{
		// Non-blocking so that a pipe in the file's place cannot hold the open up; a regular
		// file ignores the flag.
		int file;
		do
		{
			file = open(i_path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
		} while (file < 0 && errno == EINTR);
		if (file >= 0)
		{
			posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
		}
		return file;
	}

	// Reads until io_count reaches i_capacity or the file ends: one read may return fewer
	// bytes than asked for.
	cOutcome ReadUntilFullOrEnd(const int i_file, const char* const i_path, uint8_t* const io_buffer,
		const uint64_t i_capacity, uint64_t& io_count, std::string* const o_errorMessage)
	{
		while (io_count < i_capacity)
		{
			const ssize_t readCount = read(i_file, io_buffer + io_count, i_capacity - io_count);
			if (readCount == 0)
			{
				break;
			}
			if (readCount < 0)
			{
				const int error = errno;
				if (error == EINTR)
				{
					continue;
				}
				Describe(o_errorMessage,
					SystemFailureText("read the contents of the file", i_path, "", static_cast<uint32_t>(error)));
				return Outcomes::Failure;
			}
			io_count += static_cast<uint64_t>(readCount);
		}
		return Outcomes::Success;
	}

	cOutcome ReadSized(const int i_file, const char* const i_path, const uint64_t i_size, const uint64_t i_largestSize,
		sFileContents& o_contents, std::string* const o_errorMessage)
	{
		if (i_size > i_largestSize)
		{
			return DescribeTooLarge(i_path, std::to_string(i_size), i_largestSize, o_errorMessage);
		}
		o_contents.data = static_cast<uint8_t*>(std::malloc(i_size));
		if (!o_contents.data)
		{
			return DescribeAllocationFailure(i_path, i_size, o_errorMessage);
		}
		o_contents.size = i_size;
		uint64_t readCount = 0;
		const cOutcome outcome = ReadUntilFullOrEnd(i_file, i_path, o_contents.data, i_size, readCount, o_errorMessage);
		if (outcome.Failed())
		{
			return outcome;
		}
		if (readCount < i_size)
		{
			return DescribeEarlyEnd(i_path, readCount, i_size, o_errorMessage);
		}
		return Outcomes::Success;
	}

	// Files of /proc and /sys report a size of 0 and make their contents as they are read, so
	// the block grows until the file ends.
	cOutcome ReadUnsized(const int i_file, const char* const i_path, const uint64_t i_largestSize,
		sFileContents& o_contents, std::string* const o_errorMessage)
	{
		uint64_t capacity = 0;
		uint64_t readCount = 0;
		while (readCount == capacity)
		{
			if (capacity > i_largestSize)
			{
				return DescribeTooLarge(
					i_path, "more than " + std::to_string(i_largestSize), i_largestSize, o_errorMessage);
			}
			const uint64_t grownCapacity = capacity == 0 ? std::min(FirstUnsizedBlock, i_largestSize + 1)
														 : std::min(capacity * 2, i_largestSize + 1);
			void* const grown = std::realloc(o_contents.data, grownCapacity);
			if (!grown)
			{
				return DescribeAllocationFailure(i_path, grownCapacity, o_errorMessage);
			}
			o_contents.data = static_cast<uint8_t*>(grown);
			capacity = grownCapacity;
			const cOutcome outcome =
				ReadUntilFullOrEnd(i_file, i_path, o_contents.data, capacity, readCount, o_errorMessage);
			if (outcome.Failed())
			{
				return outcome;
			}
		}
		if (readCount == 0)
		{
			o_contents.Free();
			return Outcomes::Success;
		}
		o_contents.size = readCount;
		return Outcomes::Success;
	}

	cOutcome ReadOpenFile(const int i_file, const char* const i_path, const uint64_t i_largestSize,
		sFileContents& o_contents, std::string* const o_errorMessage)
	{
		struct stat status;
		if (fstat(i_file, &status) != 0)
		{
			const int error = errno;
			Describe(o_errorMessage,
				SystemFailureText("get the size of the file", i_path, "", static_cast<uint32_t>(error)));
			return Outcomes::Failure;
		}
		// A directory, device, pipe or socket has no whole contents to read.
		if (!S_ISREG(status.st_mode))
		{
			Describe(o_errorMessage, "Failed to read the file " + Quoted(i_path) + ": it is not a regular file");
			return Outcomes::Failure;
		}
		if (status.st_size == 0)
		{
			return ReadUnsized(i_file, i_path, i_largestSize, o_contents, o_errorMessage);
		}
		return ReadSized(
			i_file, i_path, static_cast<uint64_t>(status.st_size), i_largestSize, o_contents, o_errorMessage);
	}
}

namespace brenvik::Os
{
	cOutcome ReadWholeFileUpTo(const char* const i_path, const uint64_t i_largestSize, sFileContents& o_contents,
		std::string* const o_errorMessage)
	{
		o_contents.data = nullptr;
		o_contents.size = 0;
		if (!i_path)
		{
			Describe(o_errorMessage, "Failed to read a file: no path was given (a null pointer)");
			return Outcomes::Failure;
		}
		const int file = OpenForReading(i_path);
		if (file < 0)
		{
			const int error = errno;
			Describe(o_errorMessage,
				SystemFailureText("open the file", i_path, " for reading", static_cast<uint32_t>(error)));
			return (error == ENOENT || error == ENOTDIR) ? Outcomes::FileNotFound : Outcomes::Failure;
		}
		const cOutcome outcome =
			ReadOpenFile(file, i_path, std::min(i_largestSize, LargestWholeFile), o_contents, o_errorMessage);
		if (outcome.Failed())
		{
			o_contents.Free();
		}
		// Not retried on EINTR: Linux has released the descriptor whatever close reports.
		if (close(file) != 0 && o_errorMessage)
		{
			const int error = errno;
			*o_errorMessage += '\n';
			*o_errorMessage +=
				SystemFailureText("close the file handle from", i_path, "", static_cast<uint32_t>(error));
		}
		return outcome;
	}

	std::string DescribeSystemError(const uint32_t i_code)
	{
		// English like every other line of the log, and null for a code the system has no text
		// for (strerror_r would make up "Unknown error N").
		const char* const text = i_code <= INT_MAX ? strerrordesc_np(static_cast<int>(i_code)) : nullptr;
		if (text)
		{
			return text;
		}
		return "Linux System Code " + std::to_string(i_code) + " (no text description exists)";
	}

	uint32_t GetLastSystemError()
	{
		return static_cast<uint32_t>(errno);
	}

	bool DoesPathExist(const char* const i_path)
	{
		struct stat status;
		return stat(i_path, &status) == 0;
	}

	bool IsRegularFile(const char* const i_path)
	{
		struct stat status;
		return stat(i_path, &status) == 0 && S_ISREG(status.st_mode);
	}
}

namespace brenvik::Os::Platform
{
	std::u16string ConvertUtf8ToUtf16(const char* const i_utf8)
	{
		const std::string_view text(i_utf8);
		// Repaired first: the library's own conversion rejects ill-formed input.
		std::string wellFormed;
		wellFormed.reserve(text.size());
		utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(wellFormed), ReplacementCharacter);
		std::u16string result;
		result.reserve(wellFormed.size());
		utf8::unchecked::utf8to16(wellFormed.begin(), wellFormed.end(), std::back_inserter(result));
		return result;
	}

	std::string ConvertUtf16ToUtf8(const char16_t* const i_utf16)
	{
		std::string result;
		for (const char16_t* unit = i_utf16; *unit != 0; ++unit)
		{
			uint32_t codePoint = *unit;
			// A lead surrogate is never last: at worst the terminator follows it.
			if (IsLeadSurrogate(codePoint) && IsTrailSurrogate(unit[1]))
			{
				codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unit[1] - 0xDC00u);
				++unit;
			}
			else if (IsSurrogate(codePoint))
			{
				codePoint = ReplacementCharacter;
			}
			utf8::append(codePoint, std::back_inserter(result));
		}
		return result;
	}
}
