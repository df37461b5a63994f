// What the common half of Os and its platform halves share: the conversions each platform makes
// (the common half checks for a null string first) and the failure texts of ReadWholeFile, which
// differ only in the system they name. Os and its halves only.
#pragma once

#include "cOutcome.h"

#include <cstdint>
#include <string>

namespace brenvik::Os::Platform
{
	// The platform half: i_utf8 and i_utf16 are never null here.
	std::u16string ConvertUtf8ToUtf16(const char* i_utf8);
	std::string ConvertUtf16ToUtf8(const char16_t* i_utf16);

	// The path in double quotes.
	std::string Quoted(const char* i_path);
	// "<system> failed to <attempt> "<path>"<detail>: <the system's text for i_error>".
	std::string SystemFailureText(const char* i_attempt, const char* i_path, const char* i_detail, uint32_t i_error);
	// Replaces the caller's message; without a string, a failure leaves no text anywhere.
	void Describe(std::string* o_errorMessage, std::string i_text);

	// The folder made readable and writable by the user alone, unless something is already there; false with
	// o_problem when it cannot be made.
	bool MakeFolderIfMissing(const std::string& i_folder, std::string& o_problem);
	bool IsFolder(const std::string& i_path);

	// Each describes its failure in o_errorMessage and returns the outcome it gives.
	// i_largestSize is the reader's cap: LargestWholeFile, or a smaller one that the caller chose.
	cOutcome DescribeTooLarge(
		const char* i_path, const std::string& i_size, uint64_t i_largestSize, std::string* o_errorMessage);
	cOutcome DescribeAllocationFailure(const char* i_path, uint64_t i_size, std::string* o_errorMessage);
	cOutcome DescribeEarlyEnd(const char* i_path, uint64_t i_readCount, uint64_t i_size, std::string* o_errorMessage);
}
