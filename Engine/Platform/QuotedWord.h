// QuotedWord: a word from a file as a message may show it, so that a line stays short and says
// what it meant. Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brenvik
{
	inline constexpr size_t QuotedWordLength = 40;

	// In double quotes, at most QuotedWordLength bytes of it (then its length), with every byte
	// that is not printable ASCII (escape sequences, NUL) and the quote and backslash escaped.
	std::string QuoteWord(std::string_view i_word);
}
