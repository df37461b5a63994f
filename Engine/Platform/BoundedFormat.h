// BoundedFormat: the printf formatting the log and the message box share. A text is formatted
// into a fixed buffer of 512 bytes; one that does not fit, or cannot be encoded, is replaced by
// an error form that still carries what could be kept. Any thread may call it.
#pragma once

#include <cstdarg>
#include <string>

namespace brenvik
{
	inline constexpr int BoundedFormatBufferSize = 512;

	// True with the formatted text when it fits in 511 characters; otherwise false with the
	// error form, in which i_bufferName ("logging", "user output") names the buffer.
	bool FormatBounded(std::string& o_text, const char* i_bufferName, const char* i_format, va_list i_arguments);
}
