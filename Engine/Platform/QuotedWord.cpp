/*
 * Copies the word byte by byte into a quoted, escaped string. The cut counts input bytes, so
 * escapes can make the result longer than QuotedWordLength.
 */
#include "QuotedWord.h"

#include <cstdio>

namespace brenvik
{
	std::string QuoteWord(const std::string_view i_word)
	{
		std::string quoted = "\"";
		for (const char character : i_word.substr(0, QuotedWordLength))
		{
			const unsigned char byte = static_cast<unsigned char>(character);
			if (byte == '"' || byte == '\\')
			{
				quoted += '\\';
				quoted += character;
			}
			else if (byte >= 0x20 && byte < 0x7F)
			{
				quoted += character;
			}
			else
			{
				// Backslash, x, two hex digits and the terminating NUL fill it exactly: byte 10
				// gives \x0a.
				char escaped[5];
				std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
				quoted += escaped;
			}
		}
		quoted += '"';
		if (i_word.size() > QuotedWordLength)
		{
			quoted += "... (" + std::to_string(i_word.size()) + " bytes)";
		}
		return quoted;
	}
}
