// BoundedFormat: the printf formatting the log and the message box share. A text is formatted
// into a fixed buffer of 512 bytes; one that does not fit, or cannot be encoded, is replaced by
// an error form that still carries what could be kept. A text that fits takes no heap memory,
// so a line about memory running out can still be written. Any thread may call it.
#pragma once

#include <cstdarg>
#include <string>

namespace brenvik
{
	inline constexpr int BoundedFormatBufferSize = 512;

	// A formatted text: in the buffer when it fits, else in the error form.
	struct sBoundedText
	{
		char buffer[BoundedFormatBufferSize];
		std::string errorForm;
		bool fits = false;

		const char* GetText() const { return fits ? buffer : errorForm.c_str(); }
	};

	// True with the formatted text when it fits in 511 characters; otherwise false with the
	// error form, in which i_bufferName ("logging", "user output") names the buffer.
	bool FormatBounded(sBoundedText& o_text, const char* i_bufferName, const char* i_format, va_list i_arguments);
}
