#include "AtomicFile.h"

#include "AtomicFilePlatform.h"
#include "OsPlatform.h"

#include <atomic>
#include <string_view>

namespace
{
	// Far below every file system's 255-byte limit once the prefix and suffix are added.
	constexpr size_t LongestKeptName = 128;

	std::atomic<unsigned> s_temporaryCount{0};
}

namespace brenvik::AtomicFile
{
	cOutcome Write(
		const char* const i_path, const void* const i_bytes, const size_t i_size, std::string* const o_errorMessage)
	{
		if (!i_path || i_path[0] == '\0')
		{
			Os::Platform::Describe(o_errorMessage, "Failed to write a file: no path was given");
			return Outcomes::Failure;
		}
		if (!i_bytes && i_size > 0)
		{
			Os::Platform::Describe(
				o_errorMessage, "Failed to write the file " + Os::Platform::Quoted(i_path) + ": no bytes were given");
			return Outcomes::Failure;
		}
		return Platform::Replace(i_path, i_bytes, i_size, o_errorMessage);
	}

	namespace Platform
	{
		std::string MakeTemporaryPath(const char* const i_path, const unsigned i_attempt)
		{
			const std::string_view path(i_path);
			const size_t nameStart = path.find_last_of("/\\") + 1;
			const std::string_view name = path.substr(nameStart).substr(0, LongestKeptName);
			// The process and a count in the name keep writers apart; the exclusive creation
			// makes it safe even when a name is guessed or left over.
			const unsigned count = s_temporaryCount.fetch_add(1, std::memory_order_relaxed);
			return std::string(path.substr(0, nameStart)) + "." + std::string(name) + "." +
				std::to_string(CurrentProcessNumber()) + "-" + std::to_string(count) + "-" + std::to_string(i_attempt) +
				".tmp";
		}

		cOutcome DescribeNotRegular(const char* const i_path, std::string* const o_errorMessage)
		{
			Os::Platform::Describe(o_errorMessage,
				"Failed to write the file " + Os::Platform::Quoted(i_path) + ": it is not a regular file");
			return Outcomes::Failure;
		}
	}
}
