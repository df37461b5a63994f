/*
 * Lets the length vsnprintf returns decide whether the buffer stands as the text or an error form
 * is built in its place.
 */
#include "BoundedFormat.h"

#include <cstdio>

namespace brenvik
{
	bool FormatBounded(
		sBoundedText& o_text, const char* const i_bufferName, const char* const i_format, va_list i_arguments)
	{
		const int length = std::vsnprintf(o_text.buffer, sizeof(o_text.buffer), i_format, i_arguments);
		// The length is what the whole text needs without its terminator, so 511 fits and 512 does
		// not.
		o_text.fits = length >= 0 && length < BoundedFormatBufferSize;
		if (length < 0)
		{
			o_text.errorForm = "ENCODING ERROR! Unformatted message was:\n\t";
			o_text.errorForm += i_format;
		}
		else if (!o_text.fits)
		{
			o_text.errorForm = "FORMATTING ERROR! (The internal ";
			o_text.errorForm += i_bufferName;
			// A length of 600 is reported as 601, counting the terminator, beside the first 511
			// characters.
			o_text.errorForm += " buffer of size " + std::to_string(BoundedFormatBufferSize) +
				" was not big enough to hold the formatted message of length " + std::to_string(length + 1) +
				".) Cut-off message is:\n\t" + o_text.buffer;
		}
		return o_text.fits;
	}
}
