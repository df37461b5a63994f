// The Windows half of Os: CreateFileW, GetFileSizeEx and ReadFile for whole files,
// MultiByteToWideChar and WideCharToMultiByte for text, FormatMessageW for system error texts
// and FindFirstFileW to look for a file.
#include "../Os.h"

#include "../Log.h"
#include "../OsPlatform.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
	using namespace brenvik;
	using namespace brenvik::Os::Platform;

	constexpr DWORD MessageNotFoundError = 317;

	// One ReadFile request carries a 32-bit count, and may return fewer bytes than asked for.
	cOutcome ReadAll(
		const HANDLE i_file, const char* const i_path, sFileContents& io_contents, std::string* const o_errorMessage)
	{
		uint64_t readCount = 0;
		// Each pass asks for what is still missing and writes behind what has arrived: of 10
		// bytes, a first answer of 4 leaves a request for 6 at offset 4.
		while (readCount < io_contents.size)
		{
			DWORD chunk = 0;
			if (!ReadFile(i_file, io_contents.data + readCount, static_cast<DWORD>(io_contents.size - readCount),
					&chunk, nullptr))
			{
				const DWORD error = GetLastError();
				Describe(o_errorMessage, SystemFailureText("read the contents of the file", i_path, "", error));
				return Outcomes::Failure;
			}
			// A successful read of 0 bytes means the end of the file, reached before the size
			// measured earlier. Without this exit the loop would never end, as readCount would
			// stop growing.
			if (chunk == 0)
			{
				return DescribeEarlyEnd(i_path, readCount, io_contents.size, o_errorMessage);
			}
			readCount += chunk;
		}
		return Outcomes::Success;
	}

	// Measures the file, checks the limit and only then allocates, so a file that is too large
	// costs no memory. When the read fails, the block stays in o_contents for the caller to free.
	cOutcome ReadOpenFile(const HANDLE i_file, const char* const i_path, const uint64_t i_largestSize,
		sFileContents& o_contents, std::string* const o_errorMessage)
	{
		LARGE_INTEGER size{};
		if (!GetFileSizeEx(i_file, &size))
		{
			const DWORD error = GetLastError();
			Describe(o_errorMessage, SystemFailureText("get the size of the file", i_path, "", error));
			return Outcomes::Failure;
		}
		const auto byteCount = static_cast<uint64_t>(size.QuadPart);
		// A file of exactly the largest size is still accepted.
		if (byteCount > i_largestSize)
		{
			return DescribeTooLarge(i_path, std::to_string(byteCount), i_largestSize, o_errorMessage);
		}
		// An empty file has no block to read into.
		if (byteCount == 0)
		{
			return Outcomes::Success;
		}
		o_contents.data = static_cast<uint8_t*>(std::malloc(byteCount));
		if (!o_contents.data)
		{
			return DescribeAllocationFailure(i_path, byteCount, o_errorMessage);
		}
		// Set only once there is a block, so that size and data agree; ReadAll takes it as the
		// number of bytes to fetch.
		o_contents.size = byteCount;
		return ReadAll(i_file, i_path, o_contents, o_errorMessage);
	}

	enum class eConversionStep : uint8_t
	{
		Measure,
		Convert,
	};

	// Both directions: ask how many units the text needs, its terminator included, then convert
	// into that many. i_convert(buffer, capacity) is the system's call (a null buffer measures);
	// i_logFailure(step, error) writes the direction's line.
	template <typename tText, typename tConvert, typename tLogFailure>
	tText ConvertInTwoSteps(
		const tConvert& i_convert, const tLogFailure& i_logFailure, const typename tText::value_type* const i_fallback)
	{
		// The count includes the terminator, so 0 can only be a failure. For "abc" it is 4: four
		// units are allocated and converted, and the last is dropped again, leaving a string of
		// length 3.
		const int unitCount = i_convert(nullptr, 0);
		if (unitCount == 0)
		{
			i_logFailure(eConversionStep::Measure, GetLastError());
			return tText(i_fallback);
		}
		// Only the terminator: the text is empty.
		if (unitCount == 1)
		{
			return tText();
		}
		tText result(static_cast<size_t>(unitCount), 0);
		if (i_convert(result.data(), unitCount) == 0)
		{
			i_logFailure(eConversionStep::Convert, GetLastError());
			return tText(i_fallback);
		}
		// The converted terminator is an ordinary element of the string here; left in, it would
		// make the length one too large and end up in the middle of joined texts.
		result.pop_back();
		return result;
	}

	// System messages usually end in a line break, which would split the sentences and log lines
	// they are put into.
	std::string WithoutTrailingLineBreaks(std::string i_text)
	{
		while (!i_text.empty() && (i_text.back() == '\r' || i_text.back() == '\n'))
		{
			i_text.pop_back();
		}
		return i_text;
	}
}

namespace brenvik::Os
{
	// Converts the path, opens the file, lets ReadOpenFile fill o_contents and closes the handle
	// on success and failure alike. What o_contents held before is overwritten, not freed, so the
	// caller must have released it. After a success the block is the caller's to free; an empty
	// file succeeds with null data and size 0.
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
		std::u16string path;
		// Running out of memory here becomes an outcome of its own instead of an exception that
		// leaves the function.
		try
		{
			path = Utf8ToUtf16(i_path);
		}
		catch (const std::bad_alloc&)
		{
			Describe(o_errorMessage, "Failed to allocate memory to convert the path " + Quoted(i_path) + " to UTF-16");
			return Outcomes::OutOfMemory;
		}
		// Sharing for reading only: the open fails while another handle has the file open for
		// writing, and nobody can open it for writing until this one is closed.
		const HANDLE file = CreateFileW(Windows::AsWide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
			FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
		if (file == INVALID_HANDLE_VALUE)
		{
			const DWORD error = GetLastError();
			Describe(o_errorMessage, SystemFailureText("open the file", i_path, " for reading", error));
			return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Outcomes::FileNotFound
																					: Outcomes::Failure;
		}
		// The caller's limit can lower LargestWholeFile but not raise it.
		const cOutcome outcome =
			ReadOpenFile(file, i_path, std::min(i_largestSize, LargestWholeFile), o_contents, o_errorMessage);
		if (outcome.Failed())
		{
			// Drops the block of a read that broke off, so that a failure never hands out half a
			// file.
			o_contents.Free();
		}
		// The handle is closed whether or not a message is wanted. A failed close leaves the
		// outcome as it is, since the read is already decided, and only adds a line to the
		// message.
		if (!CloseHandle(file) && o_errorMessage)
		{
			const DWORD error = GetLastError();
			*o_errorMessage += '\n';
			*o_errorMessage += SystemFailureText("close the file handle from", i_path, "", error);
		}
		return outcome;
	}

	std::string DescribeSystemError(const uint32_t i_code)
	{
		wchar_t* text = nullptr;
		// The system allocates the buffer and stores its address in text, hence the cast of a
		// pointer to a pointer. Inserts are ignored because messages with placeholders such as %1
		// would need arguments that are not at hand.
		const DWORD length = FormatMessageW(
			FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
			i_code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
		if (length != 0 && text != nullptr)
		{
			// Copied into a string of its own before LocalFree releases the system's buffer.
			std::string description = WithoutTrailingLineBreaks(Utf16ToUtf8(Windows::AsUtf16(text)));
			LocalFree(text);
			return description;
		}
		// Saved before the strings below are built, as their allocations may change the last
		// error.
		const DWORD error = GetLastError();
		const std::string prefix = "Windows System Code " + std::to_string(i_code);
		if (error == MessageNotFoundError)
		{
			return prefix + " (no text description exists)";
		}
		return prefix + " (Windows failed to format a text description with error code " + std::to_string(error) + ")";
	}

	uint32_t GetLastSystemError()
	{
		return GetLastError();
	}

	bool DoesPathExist(const char* const i_path)
	{
		// A name that cannot be converted for want of memory is a search that failed.
		std::u16string name;
		try
		{
			name = Utf8ToUtf16(i_path);
		}
		catch (const std::bad_alloc&)
		{
			return false;
		}
		WIN32_FIND_DATAW found;
		const HANDLE search = FindFirstFileW(Windows::AsWide(name), &found);
		if (search == INVALID_HANDLE_VALUE)
		{
			return false;
		}
		// A search handle must be closed with FindClose, not CloseHandle.
		FindClose(search);
		return true;
	}

	bool IsRegularFile(const char* const i_path)
	{
		std::u16string name;
		try
		{
			name = Utf8ToUtf16(i_path);
		}
		catch (const std::bad_alloc&)
		{
			return false;
		}
		// A path that cannot be queried gives INVALID_FILE_ATTRIBUTES and so false, as do folders
		// and devices.
		const DWORD attributes = GetFileAttributesW(Windows::AsWide(name));
		return attributes != INVALID_FILE_ATTRIBUTES &&
			(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
	}
}

namespace brenvik::Os::Platform
{
	// No flags: ill-formed input gets replacement characters instead of failing the conversion.
	std::u16string ConvertUtf8ToUtf16(const char* const i_utf8)
	{
		const auto convert = [i_utf8](char16_t* const o_units, const int i_capacity)
		{
			// The length -1 says that the input ends at its terminator and makes the count include
			// it, which ConvertInTwoSteps relies on.
			return MultiByteToWideChar(CP_UTF8, 0, i_utf8, -1, reinterpret_cast<wchar_t*>(o_units), i_capacity);
		};
		const auto logFailure = [i_utf8](const eConversionStep i_step, const DWORD i_error)
		{
			const std::string error = DescribeSystemError(i_error);
			if (i_step == eConversionStep::Measure)
			{
				Log::WriteError("Windows couldn't calculate how many code units are required to convert a UTF-8 string "
								"to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
					error.c_str(), i_utf8);
				return;
			}
			Log::WriteError("Windows couldn't convert a UTF-8 string to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
				error.c_str(), i_utf8);
		};
		// A failed conversion shows only in the log and in this text; the caller gets no error.
		return ConvertInTwoSteps<std::u16string>(convert, logFailure, u"INVALIDCONVERSION");
	}

	// No default character: UTF-8 takes none, and an unpaired surrogate becomes U+FFFD.
	std::string ConvertUtf16ToUtf8(const char16_t* const i_utf16)
	{
		const auto convert = [i_utf16](char* const o_units, const int i_capacity)
		{
			return WideCharToMultiByte(
				CP_UTF8, 0, reinterpret_cast<const wchar_t*>(i_utf16), -1, o_units, i_capacity, nullptr, nullptr);
		};
		const auto logFailure = [](const eConversionStep i_step, const DWORD i_error)
		{
			const std::string error = DescribeSystemError(i_error);
			if (i_step == eConversionStep::Measure)
			{
				Log::WriteError(
					"Windows couldn't calculate how many code units are required to convert a UTF-16 string "
					"to UTF-8: %s",
					error.c_str());
				return;
			}
			Log::WriteError("Windows couldn't convert a UTF-16 string to UTF-8: %s", error.c_str());
		};
		return ConvertInTwoSteps<std::string>(convert, logFailure, "INVALIDCONVERSION");
	}
}
