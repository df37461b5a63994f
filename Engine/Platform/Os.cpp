/*
 * Holds the common side of file reading and text conversion. The entry points supply the size
 * limit or catch a null string, then hand the work on; the helpers after them word a failure into
 * the caller's optional string, some also returning the outcome to pass on.
 */
#include "Os.h"

#include "cWaitableEvent.h"
#include "Log.h"
#include "OsPlatform.h"

#include <cstdlib>

namespace
{
	using namespace brenvik;

	void LogNullInput(const char* const i_conversion)
	{
		// i_conversion completes the sentence: "UTF-8 string to UTF-16" gives "Couldn't convert a
		// UTF-8 string to UTF-16".
		Log::WriteError("Couldn't convert a %s: no string was given (a null pointer)", i_conversion);
	}
}

namespace brenvik
{
	void sFileContents::Free()
	{
		// data must come from the malloc family. Clearing both fields makes a second call
		// harmless, since free accepts null.
		std::free(data);
		data = nullptr;
		size = 0;
	}

	namespace Os
	{
		cOutcome ReadWholeFile(const char* const i_path, sFileContents& o_contents, std::string* const o_errorMessage)
		{
			return ReadWholeFileUpTo(i_path, LargestWholeFile, o_contents, o_errorMessage);
		}

		std::u16string Utf8ToUtf16(const char* const i_utf8)
		{
			if (!i_utf8)
			{
				LogNullInput("UTF-8 string to UTF-16");
				// The caller receives this marker as ordinary text; the log line is what reports
				// the null.
				return u"INVALIDCONVERSION";
			}
			return Platform::ConvertUtf8ToUtf16(i_utf8);
		}

		std::string Utf16ToUtf8(const char16_t* const i_utf16)
		{
			if (!i_utf16)
			{
				LogNullInput("UTF-16 string to UTF-8");
				return "INVALIDCONVERSION";
			}
			return Platform::ConvertUtf16ToUtf8(i_utf16);
		}
	}

	namespace Os::Platform
	{
		std::string Quoted(const char* const i_path)
		{
			return std::string("\"") + i_path + "\"";
		}

		std::string SystemFailureText(
			const char* const i_attempt, const char* const i_path, const char* const i_detail, const uint32_t i_error)
		{
			// i_detail follows the closing quote directly, so it must bring its own leading space;
			// none of the three texts may be null.
			return std::string(Sync::SystemName) + " failed to " + i_attempt + " " + Quoted(i_path) + i_detail + ": " +
				DescribeSystemError(i_error);
		}

		void Describe(std::string* const o_errorMessage, std::string i_text)
		{
			if (o_errorMessage)
			{
				*o_errorMessage = std::move(i_text);
			}
		}

		cOutcome DescribeTooLarge(const char* const i_path, const std::string& i_size, const uint64_t i_largestSize,
			std::string* const o_errorMessage)
		{
			const std::string start = "Failed to read the file " + Quoted(i_path) + ": its size of " + i_size;
			// The limit picks the wording: one equal to LargestWholeFile, as ReadWholeFile passes,
			// is explained by reading in one piece, another by the kind of file.
			if (i_largestSize == LargestWholeFile)
			{
				Describe(o_errorMessage,
					start + " bytes is too large to read in one piece (the largest is " +
						std::to_string(LargestWholeFile) + " bytes)");
				return Outcomes::Failure;
			}
			Describe(o_errorMessage,
				start + " bytes is more than such a file can hold (at most " + std::to_string(i_largestSize) +
					" bytes)");
			return Outcomes::Failure;
		}

		cOutcome DescribeAllocationFailure(
			const char* const i_path, const uint64_t i_size, std::string* const o_errorMessage)
		{
			Describe(o_errorMessage,
				"Failed to allocate " + std::to_string(i_size) + " bytes to read in the file " + Quoted(i_path));
			// A distinct outcome, so that a lack of memory can be told from the Failure of the
			// other descriptions.
			return Outcomes::OutOfMemory;
		}

		// The file shrank since its size was taken: what is missing cannot be made up.
		cOutcome DescribeEarlyEnd(const char* const i_path, const uint64_t i_readCount, const uint64_t i_size,
			std::string* const o_errorMessage)
		{
			Describe(o_errorMessage,
				"Failed to read the contents of the file " + Quoted(i_path) + ": it ended after " +
					std::to_string(i_readCount) + " of its " + std::to_string(i_size) + " bytes");
			return Outcomes::Failure;
		}
	}
}
