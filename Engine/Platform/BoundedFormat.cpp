#include "BoundedFormat.h"

#include <cstdio>

namespace brenvik
{
	bool FormatBounded(
		std::string& o_text, const char* const i_bufferName, const char* const i_format, va_list i_arguments)
	{
		char buffer[BoundedFormatBufferSize];
		const int length = std::vsnprintf(buffer, sizeof(buffer), i_format, i_arguments);
		if (length < 0)
		{
			o_text = "ENCODING ERROR! Unformatted message was:\n\t";
			o_text += i_format;
			return false;
		}
		if (length >= BoundedFormatBufferSize)
		{
			o_text = "FORMATTING ERROR! (The internal ";
			o_text += i_bufferName;
			o_text += " buffer of size " + std::to_string(BoundedFormatBufferSize) +
				" was not big enough to hold the formatted message of length " + std::to_string(length + 1) +
				".) Cut-off message is:\n\t" + buffer;
			return false;
		}
		o_text = buffer;
		return true;
	}
}
