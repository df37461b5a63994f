// Any bytes as a records file. One that is read must write back to text that reads as the same
// record; one that is refused must say why.
#include "FuzzSupport.h"

#include <RecordsFile.h>

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	brenvik::Fuzz::Prepare("records", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	using namespace brenvik;
	sRecord record;
	std::string problem;
	const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
	if (!RecordsFile::Parse(text, record, problem))
	{
		Fuzz::Require(!problem.empty(), "a records file was refused without its problem");
		return 0;
	}
	const std::string written = RecordsFile::Format(record);
	sRecord again;
	Fuzz::Require(
		RecordsFile::Parse(written, again, problem), ("a written record doesn't read back: " + problem).c_str());
	Fuzz::Require(RecordsFile::Format(again) == written, "a record read back writes other text");
	return 0;
}
