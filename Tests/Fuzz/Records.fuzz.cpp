// Any bytes as a records file, as they are and signed again: a changed byte fails the checksum, so
// only the signed copy takes a mutation past it into the lines. One that is read must write back
// to text that reads as the same record; one that is refused must say why.
#include "FuzzSupport.h"

#include <Run/RecordsFile.h>

#include <string>
#include <string_view>

namespace
{
	using namespace brenvik;

	// The seeds' count of splits; a file of another count is refused, as a damaged one is.
	constexpr size_t SplitCount = 3;

	void Check(const std::string_view i_text)
	{
		sRecord record;
		std::string problem;
		if (!RecordsFile::Parse(i_text, SplitCount, record, problem))
		{
			Fuzz::Require(!problem.empty(), "a records file was refused without its problem");
			return;
		}
		const std::string written = RecordsFile::Format(record);
		sRecord again;
		Fuzz::Require(RecordsFile::Parse(written, SplitCount, again, problem),
			("a written record doesn't read back: " + problem).c_str());
		Fuzz::Require(RecordsFile::Format(again) == written, "a record read back writes other text");
	}

	// The lines before the checksum line, signed, then whatever followed that line.
	std::string SignedAgain(const std::string_view i_text)
	{
		const size_t checksumLine = i_text.find("\nchecksum ");
		std::string body(i_text.substr(0, checksumLine == std::string_view::npos ? i_text.size() : checksumLine + 1));
		if (!body.empty() && body.back() != '\n')
		{
			body += '\n';
		}
		const size_t lineEnd =
			checksumLine == std::string_view::npos ? checksumLine : i_text.find('\n', checksumLine + 1);
		const std::string_view rest =
			lineEnd == std::string_view::npos ? std::string_view() : i_text.substr(lineEnd + 1);
		return RecordsFile::Sign(body) + std::string(rest);
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	brenvik::Fuzz::Prepare("records", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
	Check(text);
	Check(SignedAgain(text));
	return 0;
}
