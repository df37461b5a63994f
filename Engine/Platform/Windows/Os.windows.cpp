// The Windows half of Os: CreateFileW, GetFileSizeEx and ReadFile for whole files, and
// FormatMessageW for system error texts.
#include "../Os.h"

#include "WindowsApi.h"

#include <cstdlib>
#include <string>

namespace
{
	using namespace brenvik;

	constexpr DWORD MessageNotFoundError = 317;

	std::string Quoted(const char* const i_path)
	{
		return std::string("\"") + i_path + "\"";
	}

	std::string SystemFailureText(
		const char* const i_attempt, const char* const i_path, const char* const i_detail, const DWORD i_error)
	{
		return std::string("Windows failed to ") + i_attempt + " " + Quoted(i_path) + i_detail + ": " +
			Os::DescribeSystemError(i_error);
	}

	// Replaces the caller's message; without a string, a failure leaves no text anywhere.
	void Describe(std::string* const o_errorMessage, std::string i_text)
	{
		if (o_errorMessage)
		{
			*o_errorMessage = std::move(i_text);
		}
	}

	// One ReadFile request carries a 32-bit count, and may return fewer bytes than asked for.
	cOutcome ReadAll(
		const HANDLE i_file, const char* const i_path, sFileContents& io_contents, std::string* const o_errorMessage)
	{
		uint64_t readCount = 0;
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
			if (chunk == 0)
			{
				// The file shrank since its size was taken: what is missing cannot be made up.
				Describe(o_errorMessage,
					"Failed to read the contents of the file " + Quoted(i_path) + ": it ended after " +
						std::to_string(readCount) + " of its " + std::to_string(io_contents.size) + " bytes");
				return Outcomes::Failure;
			}
			readCount += chunk;
		}
		return Outcomes::Success;
	}

	cOutcome ReadOpenFile(
		const HANDLE i_file, const char* const i_path, sFileContents& o_contents, std::string* const o_errorMessage)
	{
		LARGE_INTEGER size{};
		if (!GetFileSizeEx(i_file, &size))
		{
			const DWORD error = GetLastError();
			Describe(o_errorMessage, SystemFailureText("get the size of the file", i_path, "", error));
			return Outcomes::Failure;
		}
		const auto byteCount = static_cast<uint64_t>(size.QuadPart);
		if (byteCount > Os::LargestWholeFile)
		{
			Describe(o_errorMessage,
				"Failed to read the file " + Quoted(i_path) + ": its size of " + std::to_string(byteCount) +
					" bytes is too large to read in one piece (the largest is " + std::to_string(Os::LargestWholeFile) +
					" bytes)");
			return Outcomes::Failure;
		}
		// An empty file has no block to read into.
		if (byteCount == 0)
		{
			return Outcomes::Success;
		}
		o_contents.data = static_cast<uint8_t*>(std::malloc(byteCount));
		if (!o_contents.data)
		{
			Describe(o_errorMessage,
				"Failed to allocate " + std::to_string(byteCount) + " bytes to read in the file " + Quoted(i_path));
			return Outcomes::OutOfMemory;
		}
		o_contents.size = byteCount;
		return ReadAll(i_file, i_path, o_contents, o_errorMessage);
	}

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
	cOutcome ReadWholeFile(const char* const i_path, sFileContents& o_contents, std::string* const o_errorMessage)
	{
		o_contents.data = nullptr;
		o_contents.size = 0;
		if (!i_path)
		{
			Describe(o_errorMessage, "Failed to read a file: no path was given (a null pointer)");
			return Outcomes::Failure;
		}
		const std::u16string path = Utf8ToUtf16(i_path);
		const HANDLE file = CreateFileW(Windows::AsWide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
			FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
		if (file == INVALID_HANDLE_VALUE)
		{
			const DWORD error = GetLastError();
			Describe(o_errorMessage, SystemFailureText("open the file", i_path, " for reading", error));
			return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Outcomes::FileNotFound
																					: Outcomes::Failure;
		}
		const cOutcome outcome = ReadOpenFile(file, i_path, o_contents, o_errorMessage);
		if (outcome.Failed())
		{
			o_contents.Free();
		}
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
		const DWORD length = FormatMessageW(
			FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
			i_code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
		if (length != 0 && text != nullptr)
		{
			std::string description = WithoutTrailingLineBreaks(Utf16ToUtf8(Windows::AsUtf16(text)));
			LocalFree(text);
			return description;
		}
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
}
